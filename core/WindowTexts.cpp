/*
 * Keeps one text source for the whole process, which ShownText consults at each call, so a
 * replacement affects later calls only.
 */
#include "WindowTexts.h"

#include <utility>

namespace nixer::Design {

namespace {

TextSource& Source() {
    static TextSource source;
    return source;
}

}  // namespace

std::string ShownText(std::string_view designText) {
    const TextSource& source = Source();
    return source ? source(designText) : std::string(designText);
}

void SetTextSource(TextSource source) {
    Source() = std::move(source);
}

}  // namespace nixer::Design
