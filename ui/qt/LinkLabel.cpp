#include "LinkLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace nixer {

namespace {

// The link role and the press action a screen reader offers its user.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return static_cast<LinkLabel*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action == pressAction()) emit static_cast<LinkLabel*>(widget())->clicked();
    }
};

// The most that a repeated key's release and its next press lie apart. X11 sends a held key's
// repeats as a release and a press stamped with one time (a tick between them at most); a person
// who lets go and presses again takes tens of milliseconds.
constexpr quint64 RepeatPairSpanMs = 5;

bool OpensTheLink(const QKeyEvent& event) {
    const int key = event.key();
    return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space);
}

QAccessibleInterface* LinkFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(LinkLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<LinkLabel*>(object)) return new LinkAccessible(label);
    }
    return nullptr;
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    static const bool factoryInstalled = (QAccessible::installFactory(LinkFactory), true);
    (void)factoryInstalled;
    // Reached by Tab only: a click opens the link but leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (OpensTheLink(*event)) {
        // A key held down opens once; its repeats are taken too, so they press no default button.
        const bool repeated = repeats(*event);
        m_heldKey = event->key();
        if (!repeated) emit clicked();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

// Qt's own flag is not enough on X11: it calls a release a repeat only if the press that follows
// has already reached it, which under load it often has not. A server with detectable auto-repeat
// sends presses alone while the key is held.
bool LinkLabel::repeats(const QKeyEvent& press) const {
    if (press.isAutoRepeat() || press.key() == m_heldKey) return true;
    // Events made by a program rather than the window system carry no time.
    return press.key() == m_releasedKey && m_releasedAt != 0 && press.timestamp() >= m_releasedAt &&
           press.timestamp() - m_releasedAt <= RepeatPairSpanMs;
}

void LinkLabel::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == m_heldKey) {
        m_heldKey = 0;
        m_releasedKey = event->key();
        m_releasedAt = event->timestamp();
    }
    QLabel::keyReleaseEvent(event);
}

// A key let go elsewhere is never seen here.
void LinkLabel::focusOutEvent(QFocusEvent* event) {
    m_heldKey = 0;
    m_releasedKey = 0;
    QLabel::focusOutEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

}  // namespace nixer
