#pragma once

#include <QString>
#include <functional>

namespace nixer {

// The application title: the taskbar entry's text and every error box's title.
QString ApplicationTitle();
void SetApplicationTitle(const QString& title);

// The program's one error report: a modal box with a stop icon and an OK button, titled with
// the application title. Returns once the user has answered it.
void ShowErrorBox(const QString& message);

// Tests answer error boxes here instead of on screen; an empty handler restores the real box.
using ErrorBoxHandler = std::function<void(const QString& title, const QString& message)>;
void SetErrorBoxHandler(ErrorBoxHandler handler);

// Runs an event handler's body; an error it raises ends the body at that step and is shown in
// the error box, and the program goes on.
void RunHandler(const std::function<void()>& body);

}  // namespace nixer
