#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "IntConv.h"

namespace nixer {

UpDown::UpDown(QWidget* parent) : QWidget(parent), m_repeat(new QTimer(this)) {
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_repeat, &QTimer::timeout, this, &UpDown::repeatStep);
}

bool UpDown::repeating() const {
    return m_repeat->isActive();
}

void UpDown::repeatStep() {
    if (m_pressed == Arrow::None || !isEnabled()) {
        m_repeat->stop();
        return;
    }
    // After the first pause, steps come at the style's rate for as long as the arrow is held.
    m_repeat->setInterval(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, this));
    if (m_pressed == Arrow::Up)
        stepUp();
    else
        stepDown();
}

void UpDown::setBuddy(QLineEdit* buddy) {
    if (m_buddy) m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy) {
        m_buddy->installEventFilter(this);
        setEnabled(m_buddy->isEnabled());
    }
}

void UpDown::setRange(int minimum, int maximum) {
    m_minimum = std::min(minimum, maximum);
    m_maximum = std::max(minimum, maximum);
    m_position = std::clamp(m_position, m_minimum, m_maximum);
}

void UpDown::stepUp() {
    stepBy(1);
}

void UpDown::stepDown() {
    stepBy(-1);
}

void UpDown::stepBy(int delta) {
    int start = m_position;
    if (m_buddy) {
        const std::optional<std::int32_t> shown = TextToInt(m_buddy->text().toStdString());
        if (shown && *shown >= m_minimum && *shown <= m_maximum) start = *shown;
    }
    m_position = std::clamp(start + delta, m_minimum, m_maximum);
    // Rewritten even at a limit, so the edit always shows where the arrows stand after a press.
    if (m_buddy) m_buddy->setText(QString::fromStdString(IntToText(m_position)));
}

QRect UpDown::arrowRect(Arrow arrow) const {
    const int half = height() / 2;
    return arrow == Arrow::Up ? QRect(0, 0, width(), half) : QRect(0, half, width(), height() - half);
}

void UpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (Arrow arrow : {Arrow::Up, Arrow::Down}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = arrowRect(arrow);
        button.state |= (m_pressed == arrow) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);

        QStyleOption indicator;
        indicator.initFrom(this);
        indicator.rect = button.rect.adjusted(3, 2, -3, -2);
        if (m_pressed == arrow) indicator.rect.translate(1, 1);
        style()->drawPrimitive(
            arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &indicator,
            &painter, this);
    }
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = arrowRect(Arrow::Up).contains(event->position().toPoint()) ? Arrow::Up : Arrow::Down;
    update();
    // One step at once; held, the arrow repeats after the style's pause.
    if (m_pressed == Arrow::Up)
        stepUp();
    else
        stepDown();
    m_repeat->start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, this));
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_pressed != Arrow::None) {
        m_repeat->stop();
        m_pressed = Arrow::None;
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_buddy) {
        if (event->type() == QEvent::EnabledChange) {
            setEnabled(m_buddy->isEnabled());
        } else if (event->type() == QEvent::KeyPress && isEnabled()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up) {
                stepUp();
                return true;
            }
            if (key->key() == Qt::Key_Down) {
                stepDown();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QSize UpDown::sizeHint() const {
    return QSize(15, 20);
}

}  // namespace nixer
