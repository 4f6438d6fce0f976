#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <string_view>

#include "WindowDesign.h"

class QKeyEvent;
class QWidget;

namespace nixer {

// The design tables in Qt's terms.
QString DesignText(std::string_view text);
// A hint with its CR LF line ends as a tooltip shows them.
QString DesignHint(std::string_view hint);
QRect DesignRect(const Design::Rect& rect);
QFont DesignFont(const Design::Font& font);
// The title-bar buttons and frame of the window as designed.
Qt::WindowFlags DesignFrameFlags(const Design::Window& window);

// Names the widget after its control and gives it the control's hint and, unless the control is
// docked or sized by its text, its rectangle.
void ApplyDesign(QWidget* widget, const Design::Control& control);

// Makes the window's default button the default of its push buttons.
void ApplyDefaultButton(QWidget* window, const Design::Window& design);

// Chains the window's children named after its controls in the design's Tab order.
void ApplyTabOrder(QWidget* window, const Design::Window& design);

// Esc and Enter that reached the window, handled by the focused control's key rules; true when
// taken. Space and the arrows are the controls' own.
bool HandleDesignKey(QWidget* window, const Design::Window& design, QKeyEvent* event);

}  // namespace nixer
