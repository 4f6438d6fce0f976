#pragma once

#include "AddressOpener.h"

namespace nixer {

// Uses the desktop's own opener (xdg-open, portals) through Qt; no shell in between.
class QtAddressOpener final : public AddressOpener {
public:
    void open(const std::string& address) override;
};

}  // namespace nixer
