#pragma once

#include <string>

namespace nixer {

// Hands a web or mailto address to the desktop's default program for it; the outcome is not reported.
class AddressOpener {
public:
    AddressOpener() = default;
    virtual ~AddressOpener() = default;
    AddressOpener(const AddressOpener&) = delete;
    AddressOpener& operator=(const AddressOpener&) = delete;

    virtual void open(const std::string& address) = 0;
};

}  // namespace nixer
