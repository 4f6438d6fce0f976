#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace nixer {

// The language CTest runs a window test in (NIXER_TEST_LANGUAGE, beside the locale variables that
// make the program choose it); the source language where none is named.
inline std::string TestLanguage() {
    const char* language = std::getenv("NIXER_TEST_LANGUAGE");
    return language && *language ? language : "en";
}

// What the user reads in the test's language, written out here rather than taken from the
// catalogue, so a catalogue that lost or changed a text fails.
inline std::string_view InTestLanguage(std::string_view english, std::string_view japanese) {
    return TestLanguage() == "ja" ? japanese : english;
}

}  // namespace nixer
