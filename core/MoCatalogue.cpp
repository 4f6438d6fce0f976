#include "MoCatalogue.h"

#include <cstdint>
#include <optional>

#include "Utf8Text.h"

namespace nixer {

namespace {

constexpr std::uint32_t Magic = 0x950412de;

// The file's 32-bit words, in the byte order its magic number shows.
class Words {
public:
    explicit Words(std::string_view bytes) : m_bytes(bytes) {
        if (read(0, false) == Magic)
            m_swapped = false;
        else if (read(0, true) == Magic)
            m_swapped = true;
        else
            m_valid = false;
    }
    bool valid() const { return m_valid; }
    std::optional<std::uint32_t> at(std::uint64_t offset) const {
        if (offset + 4 > m_bytes.size()) return std::nullopt;
        return read(offset, m_swapped);
    }
    // The text a (length, offset) pair at `entry` names, whole and inside the file, with the NUL
    // msgfmt writes after each.
    std::optional<std::string_view> text(std::uint64_t entry) const {
        const auto length = at(entry);
        const auto offset = at(entry + 4);
        if (!length || !offset || std::uint64_t{*offset} + *length >= m_bytes.size()) return std::nullopt;
        if (m_bytes[*offset + *length] != '\0') return std::nullopt;
        return m_bytes.substr(*offset, *length);
    }

private:
    std::uint32_t read(std::uint64_t offset, bool swapped) const {
        if (offset + 4 > m_bytes.size()) return 0;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(m_bytes[offset + (swapped ? 3 - i : i)]);
            value |= std::uint32_t{byte} << (8 * i);
        }
        return value;
    }

    std::string_view m_bytes;
    bool m_swapped = false;
    bool m_valid = true;
};

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto [point, length] = Utf8CharacterAt(text, i);
        if (point == 0xFFFD && length == 1) return false;
        i += length;
    }
    return true;
}

}  // namespace

MoCatalogue::MoCatalogue(std::string_view bytes) {
    const auto unsound = [&](const char* why) {
        m_texts.clear();
        m_whyUnsound = why;
    };
    const Words words(bytes);
    if (!words.valid()) {
        unsound("it is no compiled gettext catalogue");
        return;
    }
    const auto count = words.at(8);
    const auto originals = words.at(12);
    const auto translations = words.at(16);
    if (!count || !originals || !translations) {
        unsound("it is cut short");
        return;
    }
    std::string_view previous;
    for (std::uint64_t i = 0; i < *count; ++i) {
        const auto source = words.text(*originals + 8 * i);
        const auto translation = words.text(*translations + 8 * i);
        if (!source || !translation) {
            unsound("it is cut short, or its tables point outside its texts");
            return;
        }
        // msgfmt sorts the sources, as gettext's own lookup relies on: out of order, the tables
        // point at the wrong texts.
        if (i > 0 && *source <= previous) {
            unsound("its tables point at the wrong texts");
            return;
        }
        previous = *source;
        // The header (empty source) and plural forms (a NUL inside) are no texts Nixer looks up.
        if (source->empty() || source->find('\0') != std::string_view::npos) continue;
        if (!IsUtf8(*source) || !IsUtf8(*translation)) {
            unsound("a text in it is no UTF-8");
            return;
        }
        m_texts.emplace(*source, *translation);
    }
}

std::string_view MoCatalogue::text(std::string_view source) const {
    const auto found = m_texts.find(source);
    return found == m_texts.end() ? source : found->second;
}

}  // namespace nixer
