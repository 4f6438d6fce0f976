#pragma once

#include <functional>
#include <string>

namespace nixer {

// The application title (UTF-8): the taskbar entry's text and every error box's title.
std::string ApplicationTitle();
void SetApplicationTitle(const std::string& title);

// The program's one error report: a message box with the stop icon and an OK button, titled
// with the application title and modal to the window that is active. Returns once answered.
void ShowErrorBox(const std::string& message);

// Tests answer error boxes here instead of on screen; an empty handler restores the real box.
using ErrorBoxHandler = std::function<void(const std::string& title, const std::string& message)>;
void SetErrorBoxHandler(ErrorBoxHandler handler);

// Runs an event handler's body; an error it raises ends the body at that step and is shown in
// the error box, and the program goes on.
void RunHandler(const std::function<void()>& body);

}  // namespace nixer
