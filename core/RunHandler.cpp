/*
 * Passes the message of a std::exception thrown by the body to the reporter; other exceptions
 * propagate.
 */
#include "RunHandler.h"

#include <exception>

namespace nixer {

void RunHandler(const std::function<void()>& body, const std::function<void(const std::string&)>& report) {
    try {
        body();
    } catch (const std::exception& error) {
        report(error.what());
    }
}

}  // namespace nixer
