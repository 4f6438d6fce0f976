#pragma once

#include <string>

#include "Notices.h"

namespace nixer {

// A run's notices on Windows: the error box is a message box with the stop icon and an OK
// button, modal to the window that is active; the lines go to the error stream, seen only when
// Nixer.exe was given one (a console or a file).
class ErrorBoxNotices final : public Notices {
public:
    void showError(const std::string& title, const std::string& message) override;
    void tell(const std::string& line) override;
};

}  // namespace nixer
