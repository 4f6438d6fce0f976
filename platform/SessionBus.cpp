/*
 * Finds the session bus address: a non-empty environment value is returned as it stands, otherwise
 * the socket named bus under the runtime directory is turned into an escaped unix:path address.
 */
#include "SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace nixer {

namespace {

// A value as a D-Bus address carries it: bytes outside the safe set as %XX.
std::string AddressEscaped(std::string_view value) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string escaped;
    for (const unsigned char c : value) {
        // strchr also matches the terminating zero, so without the c != 0 test a zero byte would
        // pass as safe.
        const bool safe = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c != 0 && std::strchr("-_/.\\*", c));
        if (safe) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            // High four bits first: a space, 0x20, becomes %20.
            escaped += Digits[c >> 4];
            escaped += Digits[c & 15];
        }
    }
    return escaped;
}

}  // namespace

std::string PublishedSessionBus(const std::string& runtimeDir) {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    if (runtimeDir.empty()) return {};
    const std::string socket = runtimeDir + "/bus";
    struct stat status {};
    if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return {};
    return "unix:path=" + AddressEscaped(socket);
}

}  // namespace nixer
