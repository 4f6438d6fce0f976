#pragma once

#include <QLayout>
#include <QList>

#include "WindowDesign.h"

namespace nixer {

// Places the widgets named after a window's controls where the design's docking puts them at
// the size the window is given; the controls within a panel stay the panel's own children.
class DesignLayout : public QLayout {
public:
    DesignLayout(const Design::Window& design, QWidget* parent);
    ~DesignLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    // The window may be made as small as its frame allows; the docked controls then overlap.
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    const Design::Window& m_design;
    QList<QLayoutItem*> m_items;
};

}  // namespace nixer
