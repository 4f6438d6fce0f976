#pragma once

#include <QLabel>

namespace nixer {

// A label that acts as a link: reached by Tab, shown with a focus frame while it has the focus,
// and opened by a click (on release, inside the label), by Enter or Space, or by a screen
// reader's press action, which sees it as a link.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether `press` only repeats Enter or Space while it is held.
    bool repeats(const QKeyEvent& press) const;

    int m_heldKey = 0;  // the Enter or Space last pressed here, until it is let go
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;  // when it was let go, in the window system's time
};

}  // namespace nixer
