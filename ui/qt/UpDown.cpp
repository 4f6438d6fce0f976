#include "UpDown.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <optional>

#include "IntConv.h"

namespace nixer {

namespace {

const char* const ArrowsProperty = "nixerUpDown";

// The number a buddy's text stands for as the system's up-down reads it: the group separators
// dropped, then decimal, with blanks before it and a sign allowed; an empty text reads as 0.
std::optional<long> BuddyNumber(QString text) {
    text.remove(QLocale().groupSeparator());
    const std::string digits = text.toStdString();
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return value;
}

UpDown* ArrowsOf(QObject* edit) {
    return qobject_cast<UpDown*>(edit->property(ArrowsProperty).value<QObject*>());
}

// The edit and its arrows, read by a screen reader as one spin button: the edit's text with its
// number as the value, the arrows' range and step, and their two presses as actions.
class SpinButtonAccessible : public QAccessibleWidget,
                             public QAccessibleValueInterface,
                             public QAccessibleTextInterface {
public:
    explicit SpinButtonAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return edit()->text();
        return QAccessibleWidget::text(kind);
    }

    // Value: the edit's number when it is one; the edit takes any text.
    QVariant currentValue() const override {
        const std::optional<std::int32_t> value = TextToInt(edit()->text().toStdString());
        return value ? QVariant(*value) : QVariant();
    }
    void setCurrentValue(const QVariant& value) override {
        if (!edit()->isEnabled() || !arrows()) return;
        const int clamped = std::clamp(value.toInt(), arrows()->minimum(), arrows()->maximum());
        edit()->setText(QString::fromStdString(IntToText(clamped)));
    }
    QVariant maximumValue() const override { return arrows() ? QVariant(arrows()->maximum()) : QVariant(); }
    QVariant minimumValue() const override { return arrows() ? QVariant(arrows()->minimum()) : QVariant(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& action) override {
        if (!arrows() || !arrows()->isEnabled()) return;
        if (action == increaseAction()) arrows()->stepUp();
        if (action == decreaseAction()) arrows()->stepDown();
    }
    QStringList keyBindingsForAction(const QString& action) const override {
        if (action == increaseAction()) return {QStringLiteral("Up")};
        if (action == decreaseAction()) return {QStringLiteral("Down")};
        return {};
    }

    // Text: the edit's own, so what is typed is read back.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = *start + static_cast<int>(edit()->selectedText().size());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int start, int end) override { edit()->setSelection(start, end - start); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override { return edit()->text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    UpDown* arrows() const { return ArrowsOf(widget()); }
};

// The arrows themselves are part of that spin button, not a control of their own.
class ArrowsAccessible : public QAccessibleWidget {
public:
    explicit ArrowsAccessible(UpDown* arrows) : QAccessibleWidget(arrows) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

QAccessibleInterface* SpinButtonFactory(const QString& className, QObject* object) {
    // Not waiting for the arrows: Qt keeps the first interface made for an object, and one may be
    // asked for before the edit is given its arrows.
    if (className == QLatin1String(StepEdit::staticMetaObject.className()))
        return new SpinButtonAccessible(static_cast<QLineEdit*>(object));
    if (className == QLatin1String(UpDown::staticMetaObject.className()))
        return new ArrowsAccessible(static_cast<UpDown*>(object));
    return nullptr;
}

void InstallSpinButtonFactory() {
    static const bool installed = (QAccessible::installFactory(SpinButtonFactory), true);
    (void)installed;
}

}  // namespace

StepEdit::StepEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {
    InstallSpinButtonFactory();
}

UpDown::UpDown(QWidget* parent) : QWidget(parent), m_repeat(new QTimer(this)) {
    InstallSpinButtonFactory();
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
        m_buddy->setProperty(ArrowsProperty, QVariant::fromValue<QObject*>(this));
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
        const std::optional<long> shown = BuddyNumber(m_buddy->text());
        // A number the arrows can stand at is where they stand, before they move or not.
        if (shown && *shown >= m_minimum && *shown <= m_maximum) start = m_position = static_cast<int>(*shown);
    }
    const int next = std::clamp(start + delta, m_minimum, m_maximum);
    // At a limit the arrows do not move, and the edit keeps whatever text it holds.
    if (next == start) return;
    m_position = next;
    if (m_buddy) {
        m_buddy->setText(QString::fromStdString(IntToText(m_position)));
        QAccessibleValueChangeEvent changed(m_buddy, m_position);
        QAccessible::updateAccessibility(&changed);
    }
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

}  // namespace nixer
