/*
 * Places a window's widgets by working out the design's docked rectangles anew at each geometry
 * change and matching them to the layout's items by object name. The widgets must therefore carry
 * their control names, as ApplyDesign sets them, before they can be placed. The design is held by
 * reference and must outlive the layout.
 */
#include "DesignLayout.h"

#include <QWidget>
#include <vector>

#include "DesignWidgets.h"
#include "DockLayout.h"

namespace nixer {

DesignLayout::DesignLayout(const Design::Window& design, QWidget* parent)
    : QLayout(parent), m_design(design) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

// The layout owns its items; takeAt(0) gives null once the list is empty, which ends the loop.
DesignLayout::~DesignLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void DesignLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

QLayoutItem* DesignLayout::itemAt(int index) const {
    return m_items.value(index);
}

QLayoutItem* DesignLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int DesignLayout::count() const {
    return static_cast<int>(m_items.size());
}

QSize DesignLayout::sizeHint() const {
    return DesignRect(m_design.client).size();
}

QSize DesignLayout::minimumSize() const {
    return QSize(0, 0);
}

void DesignLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // Qt scales the whole window to the screen's density itself.
    const std::vector<Design::Rect> rects =
        Design::DockLayout(m_design, rect.width(), rect.height(), [](int length) { return length; });
    for (QLayoutItem* item : m_items) {
        QWidget* widget = item->widget();
        if (!widget) continue;
        const std::size_t index = m_design.indexOf(widget->objectName().toStdString());
        // A widget whose name yields no index within the rectangles keeps its present place.
        if (index >= rects.size()) continue;
        // Set directly, past the item's size constraints: the design's place, however small.
        widget->setGeometry(DesignRect(rects[index]).translated(rect.topLeft()));
    }
}

}  // namespace nixer
