#pragma once

#include <cstdint>

#include "AddressOpener.h"

namespace nixer {

// Opens an address with the shell's "open" verb, as double-clicking it would. The owner window
// (an HWND as an integer, 0 for none) is the one any message the shell shows belongs to.
class Win32AddressOpener final : public AddressOpener {
public:
    explicit Win32AddressOpener(std::uintptr_t owner = 0) : m_owner(owner) {}

    void setOwner(std::uintptr_t owner) { m_owner = owner; }
    void open(const std::string& address) override;

private:
    std::uintptr_t m_owner;
};

}  // namespace nixer
