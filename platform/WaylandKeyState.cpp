/*
 * Answers both modifier questions by asking Qt afresh at each call, so no state is kept here.
 */
#include "WaylandKeyState.h"

#include <QGuiApplication>

namespace nixer {

bool WaylandKeyState::shiftHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool WaylandKeyState::controlHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

}  // namespace nixer
