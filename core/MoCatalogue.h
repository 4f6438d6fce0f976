#pragma once

#include <string_view>
#include <unordered_map>

#include "Catalogue.h"

namespace nixer {

// A catalogue read from the bytes of a compiled gettext file (.mo), as msgfmt writes it; where
// the system has no gettext of its own, the program carries these bytes.
class MoCatalogue final : public Catalogue {
public:
    // `bytes` must outlive the catalogue. Bytes that are no .mo file give an empty catalogue.
    explicit MoCatalogue(std::string_view bytes);
    std::string_view text(std::string_view source) const override;
    // How many translations were read; 0 for bytes that are no .mo file.
    std::size_t size() const { return m_texts.size(); }

private:
    std::unordered_map<std::string_view, std::string_view> m_texts;
};

}  // namespace nixer
