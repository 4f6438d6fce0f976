#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzReference.h"
#include "IniText.h"
#include "IntConv.h"

// The conversion must agree with the reference on every text, and a value must survive the
// trip to text and back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto real = nixer::TextToInt(text);
    const auto reference = nixer::fuzz::ReferenceTextToInt(text);
    if (real != reference) std::abort();
    if (real && nixer::TextToInt(nixer::IntToText(*real)) != real) std::abort();

    // Settings values read "0x" at the very start of a longer text as "$".
    std::string rewritten(text);
    if (rewritten.size() > 2 && rewritten[0] == '0' && (rewritten[1] == 'x' || rewritten[1] == 'X'))
        rewritten.replace(0, 2, "$");
    constexpr std::int32_t sentinel = 123456789;
    const auto expected = nixer::fuzz::ReferenceTextToInt(rewritten);
    if (nixer::IniValueToInt(text, sentinel) != expected.value_or(sentinel)) std::abort();
    return 0;
}
