#pragma once

#include <string>

#include "Notices.h"

namespace nixer {

// A run's notices on the desktop: the error box is a modal message box with a stop icon and an
// OK button over the active window; the lines go to the error stream.
class ErrorBoxNotices final : public Notices {
public:
    void showError(const std::string& title, const std::string& message) override;
    void tell(const std::string& line) override;
};

}  // namespace nixer
