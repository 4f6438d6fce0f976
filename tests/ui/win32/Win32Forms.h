#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AboutUnit.h"
#include "FakeFileStore.h"
#include "Fakes.h"
#include "NixerRun.h"
#include "NixerUnit.h"
#include "SettingUnit.h"

namespace nixer::test {

// The program's three windows over recording fakes, created in the program's order. Error boxes
// are answered at once and kept; the modal dialogs are driven from `onDialogShown`.
class Win32Forms {
public:
    static constexpr const char* SettingsPath = "C:\\nixer\\Nixer.ini";

    RecordingWindowSystem windows;
    FixedKeyState keys;
    FakeFileStore files;
    RecordingOpener opener;
    FixedLocation location{"C:\\nixer\\"};
    WritableFolders folders;
    RecordingNotices notices;
    NixerRun run{{windows, keys, files, opener, location, folders, notices}};
    std::vector<std::pair<std::string, std::string>> errors;  // title, message

    Win32Forms();
    ~Win32Forms();
    Win32Forms(const Win32Forms&) = delete;
    Win32Forms& operator=(const Win32Forms&) = delete;

    void create();
    // Shows the main window as the program does at start and handles what that brings.
    void show(int showCommand = SW_SHOWNORMAL);
    // Handles the waiting messages; false once the program has been told to end.
    bool pump();
    // Runs the message loop until the program is told to end or `boundMs` passes; whether it ended.
    bool runUntilQuit(int boundMs);
    // Runs the message loop for `ms` milliseconds; false if the program was told to end meanwhile.
    bool runFor(int ms);

    void setSettings(const std::string& text) { files.files[SettingsPath] = text; }
    std::string settings() const;

    // Called with each modal dialog once it is on screen, inside its modal showing.
    void onDialogShown(ModalDialog::ShownHook hook);

    TNixerForm& main() { return *m_main; }
    TAboutForm& about() { return *m_about; }
    TSettingForm& setting() { return *m_setting; }

private:
    std::unique_ptr<TNixerForm> m_main;
    std::unique_ptr<TAboutForm> m_about;
    std::unique_ptr<TSettingForm> m_setting;
    bool m_quit = false;
};

// Presses a button as a click does.
void Click(HWND button);
// Types one key into a window as the keyboard would, through the dialog manager of `dialog`.
void PressKey(HWND dialog, HWND target, WPARAM key);
// Handles the messages waiting for a shown modal dialog, as its own loop does.
void PumpDialog(HWND dialog);
std::string TextOf(HWND window);
// Each control's tooltip text, from the tooltip control that `window` owns.
std::map<HWND, std::string> HintsOf(HWND window);
// The tooltip control that `window` owns; null when it has none.
HWND TipsOf(HWND window);
// The hint that shows over the middle of `control` when the mouse input goes to `window`
// itself, as it does while the control is disabled.
std::string HintOverArea(HWND window, HWND control);
RECT OuterRect(HWND window);

}  // namespace nixer::test
