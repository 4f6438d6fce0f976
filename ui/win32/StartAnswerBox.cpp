#include "StartAnswerBox.h"

#include <windows.h>

#include "ScreenMessageBox.h"

namespace nixer {

std::string AnswerBoxText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continued =
            text[i] == '\n' && i + 1 < text.size() && text[i + 1] >= 'a' && text[i + 1] <= 'z';
        shown += continued ? ' ' : text[i];
    }
    // A program without a console has nowhere else to print; the box needs no final newline.
    if (shown.ends_with('\n')) shown.pop_back();
    return shown;
}

void ShowStartAnswer(const StartAnswer& answer) {
    const UINT icon = answer.exitStatus == 0 ? MB_ICONINFORMATION : MB_ICONSTOP;
    ShowScreenMessageBox(nullptr, AnswerBoxText(answer.text), "Nixer", icon | MB_OK | MB_TASKMODAL);
}

}  // namespace nixer
