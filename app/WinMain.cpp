#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "CommonControls.h"
#include "ErrorBox.h"
#include "MessageLoop.h"
#include "NixerForms.h"
#include "NixerStart.h"
#include "ProgramArguments.h"
#include "StartAnswerBox.h"
#include "Win32AddressOpener.h"
#include "Win32Catalogue.h"
#include "Win32ConsoleEntry.h"
#include "Win32ExecutableLocation.h"
#include "Win32FileStore.h"
#include "Win32KeyState.h"
#include "Win32SettingsFolders.h"
#include "Win32WindowSystem.h"

namespace {

// Nixer on Windows: the answers in message boxes, the windows the system's own dialogs.
class Win32Start final : public nixer::StartHost {
public:
    explicit Win32Start(int showCommand) : m_showCommand(showCommand) {}

    int giveAnswer(const nixer::StartAnswer& answer) override {
        nixer::ShowStartAnswer(answer);
        return answer.exitStatus;
    }

    // Heard only where the caller gave the program standard handles; Nixer.com serves a console.
    int runConsole(const nixer::ConsoleRequest& request) override { return nixer::RunConsoleEntry(request); }

    nixer::RunAdapters openDesktop() override {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        return {m_windows, m_keys, m_disk, m_opener, m_location, m_folders, m_notices};
    }

    int showWindows(nixer::NixerRun& run) override {
        nixer::NixerForms forms(run);
        // The About dialog hands its addresses to the shell as their owner window.
        m_opener.setOwner(reinterpret_cast<std::uintptr_t>(forms.aboutForm.handle()));
        // Shown as the program was asked to start: normally, or minimized from a shortcut.
        ShowWindow(forms.nixerForm.handle(), m_showCommand);
        return nixer::RunMessageLoop(forms.nixerForm.handle());
    }

private:
    int m_showCommand;
    nixer::Win32WindowSystem m_windows;
    nixer::Win32KeyState m_keys;
    nixer::Win32FileStore m_disk;
    nixer::Win32AddressOpener m_opener;
    nixer::Win32ExecutableLocation m_location;
    nixer::Win32SettingsFolders m_folders;
    nixer::ErrorBoxNotices m_notices;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    const std::unique_ptr<nixer::Catalogue> texts = nixer::OpenUserCatalogue();
    nixer::UseCatalogue(texts.get());
    Win32Start start(showCommand);
    return nixer::StartNixer(nixer::ProgramArguments(), nixer::CommandLineStyle::Windows, {}, start);
}
