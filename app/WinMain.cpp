#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AboutUnit.h"
#include "CommandLine.h"
#include "CommonControls.h"
#include "MessageLoop.h"
#include "NixerUnit.h"
#include "SettingUnit.h"
#include "SettingsFile.h"
#include "SettingsPlace.h"
#include "StartAnswerBox.h"
#include "WideConversion.h"
#include "Win32AddressOpener.h"
#include "Win32ConsoleEntry.h"
#include "Win32ExecutableLocation.h"
#include "Win32FileStore.h"
#include "Win32KeyState.h"
#include "Win32SettingsFolders.h"
#include "Win32WindowSystem.h"

namespace {

// The arguments after the program's own name, split as the C runtime would, in UTF-8.
std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!split) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(nixer::WideToUtf8(split[i]));
    LocalFree(split);
    return arguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    const nixer::StartAnswer answer = nixer::AnswerCommandLine(Arguments(), nixer::CommandLineStyle::Windows);
    // Heard only where the caller gave the program standard handles; Nixer.com serves a console.
    if (answer.request == nixer::StartRequest::Console) return nixer::RunConsoleEntry(answer.console);
    if (answer.request != nixer::StartRequest::Run) {
        nixer::ShowStartAnswer(answer);
        return answer.exitStatus;
    }

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    nixer::Win32WindowSystem windows;
    nixer::Win32KeyState keys;
    nixer::Win32FileStore disk;
    nixer::Win32AddressOpener opener;
    nixer::Win32ExecutableLocation location;
    nixer::Win32SettingsFolders folders;
    // Beside the executable where its folder can be written, else the user's own file. Without
    // its own folder the program reads no settings, and each write is refused saying why.
    std::string whyNoFolder;
    const nixer::SettingsPlace place = nixer::ChooseSettingsPlace(location, folders, whyNoFolder);
    nixer::SettingsPlaceStore files(disk, folders, place);
    nixer::NixerServices services{windows, keys, files, opener, place.path};

    // Created in this order, each running its creation handler before the next exists.
    nixer::TNixerForm nixerForm(services);
    nixer::TAboutForm aboutForm(services, nixerForm.handle());
    // The About dialog hands its addresses to the shell as their owner window.
    opener.setOwner(reinterpret_cast<std::uintptr_t>(aboutForm.handle()));
    nixer::TSettingForm settingForm(services, nixerForm.handle());

    // Shown as the program was asked to start: normally, or minimized from a shortcut.
    ShowWindow(nixerForm.handle(), showCommand);
    const int status = nixer::RunMessageLoop(nixerForm.handle());
    // The error box has told the user; whoever started the program is told by the status.
    return nixerForm.whyNotSaved().empty() || status != 0 ? status : 1;
}
