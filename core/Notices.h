#pragma once

#include <string>

namespace nixer {

// How a run tells its user what its windows do not show.
class Notices {
public:
    Notices() = default;
    virtual ~Notices() = default;
    Notices(const Notices&) = delete;
    Notices& operator=(const Notices&) = delete;

    // The program's one error report: a modal box with a stop icon and an OK button, titled
    // `title`, over the active window. Returns once the user has answered it.
    virtual void showError(const std::string& title, const std::string& message) = 0;
    // A line for whoever started the program, on its error stream; unseen where none was given.
    virtual void tell(const std::string& line) = 0;
};

}  // namespace nixer
