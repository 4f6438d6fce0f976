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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace nixer
