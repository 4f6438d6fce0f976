#include "StartAnswerBox.h"

#include <windows.h>

#include <string>

#include "ScreenMessageBox.h"

namespace nixer {

void ShowStartAnswer(const StartAnswer& answer) {
    // A program without a console has nowhere else to print; the box needs no final newline.
    std::string text = answer.text;
    if (text.ends_with('\n')) text.pop_back();
    const UINT icon = answer.exitStatus == 0 ? MB_ICONINFORMATION : MB_ICONSTOP;
    ShowScreenMessageBox(nullptr, text, "Nixer", icon | MB_OK | MB_TASKMODAL);
}

}  // namespace nixer
