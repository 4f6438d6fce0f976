#include <windows.h>

#include <cstdint>
#include <string>

#include "AboutUnit.h"
#include "CommonControls.h"
#include "MessageLoop.h"
#include "NixerUnit.h"
#include "SettingUnit.h"
#include "SettingsFile.h"
#include "Win32AddressOpener.h"
#include "Win32ExecutableLocation.h"
#include "Win32FileStore.h"
#include "Win32KeyState.h"
#include "Win32WindowSystem.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    nixer::Win32WindowSystem windows;
    nixer::Win32KeyState keys;
    nixer::Win32FileStore files;
    nixer::Win32AddressOpener opener;
    nixer::Win32ExecutableLocation location;
    // Without its own folder the program reads no settings, and each write is refused saying why.
    std::string whyNoFolder;
    const std::string settingsPath = nixer::SettingsFilePath(location, whyNoFolder);
    nixer::NixerServices services{windows, keys, files, opener, settingsPath};

    // Created in this order, each running its creation handler before the next exists.
    nixer::TNixerForm nixerForm(services);
    nixer::TAboutForm aboutForm(services, nixerForm.handle());
    // The About dialog hands its addresses to the shell as their owner window.
    opener.setOwner(reinterpret_cast<std::uintptr_t>(aboutForm.handle()));
    nixer::TSettingForm settingForm(services, nixerForm.handle());

    // Shown as the program was asked to start: normally, or minimized from a shortcut.
    ShowWindow(nixerForm.handle(), showCommand);
    return nixer::RunMessageLoop(nixerForm.handle());
}
