/*
 * Each call queries the platform plugin afresh instead of using the modifiers of the last
 * delivered event.
 */
#include "QtFocusKeyState.h"

#include <QGuiApplication>

namespace nixer {

bool QtFocusKeyState::shiftHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool QtFocusKeyState::controlHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

}  // namespace nixer
