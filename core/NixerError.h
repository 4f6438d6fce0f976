#pragma once

#include <stdexcept>
#include <string>

namespace nixer {

// Every error the program reports to the user carries the message shown in the error box.
class NixerError : public std::runtime_error {
public:
    explicit NixerError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace nixer
