#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "Catalogue.h"

namespace nixer {

// A catalogue read from the bytes of a compiled gettext file (.mo), as msgfmt writes it; where
// the system has no gettext of its own, the program carries these bytes.
class MoCatalogue final : public Catalogue {
public:
    // `bytes` must outlive the catalogue. Bytes that are no sound .mo file, read whole, give an
    // empty catalogue: a catalogue cut short or pointing at the wrong bytes would blank the
    // windows or fill them with garbage.
    explicit MoCatalogue(std::string_view bytes);
    std::string_view text(std::string_view source) const override;
    // How many translations were read; 0 for bytes that are no sound .mo file.
    std::size_t size() const { return m_texts.size(); }
    // Why the bytes are no sound .mo file; empty when they are.
    const std::string& whyUnsound() const { return m_whyUnsound; }

private:
    std::unordered_map<std::string_view, std::string_view> m_texts;
    std::string m_whyUnsound;
};

}  // namespace nixer
