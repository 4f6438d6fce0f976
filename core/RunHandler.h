#pragma once

#include <functional>
#include <string>

namespace nixer {

// Runs an event handler's body; an error it raises ends the body at that step, whatever it
// changed before stays changed, and `report` shows the error's message. The program goes on.
void RunHandler(const std::function<void()>& body, const std::function<void(const std::string&)>& report);

}  // namespace nixer
