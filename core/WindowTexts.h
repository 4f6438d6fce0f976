#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nixer::Design {

// The one place the windows' texts pass through on their way to the screen: a design text in, the
// text shown out. The design's own texts until a source in the user's language is set.
using TextSource = std::function<std::string(std::string_view designText)>;

std::string ShownText(std::string_view designText);
// An empty source brings back the design's own texts.
void SetTextSource(TextSource source);

}  // namespace nixer::Design
