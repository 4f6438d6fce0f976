#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "AddressOpener.h"
#include "BrowserSweep.h"
#include "Countdown.h"
#include "ExecutableLocation.h"
#include "FileStore.h"
#include "KeyState.h"
#include "Notices.h"
#include "SettingsFolders.h"
#include "SettingsPlace.h"
#include "WindowSystem.h"

namespace nixer {

// The outside systems one run works with; the entry point supplies real adapters, tests fakes.
struct RunAdapters {
    WindowSystem& windows;
    KeyState& keys;
    FileStore& disk;
    AddressOpener& opener;
    ExecutableLocation& location;
    SettingsFolders& folders;
    Notices& notices;
};

// What one run of Nixer owns, whatever shows it: where its settings live, the automatic-exit
// delay and countdown, the last sweep and its count, and how its errors reach the user. The
// windows' logic works on it; the front ends only show it.
class NixerRun {
public:
    // Decides where the settings live, once, and tells the user when they cannot be used.
    explicit NixerRun(const RunAdapters& adapters);
    NixerRun(const NixerRun&) = delete;
    NixerRun& operator=(const NixerRun&) = delete;

    WindowSystem& windows() { return m_adapters.windows; }
    KeyState& keys() { return m_adapters.keys; }
    AddressOpener& opener() { return m_adapters.opener; }

    // Nixer.ini's full path (empty when no file can be read or written) and the store that reads
    // and writes it there.
    const std::string& settingsPath() const { return m_place.path; }
    FileStore& settings() { return m_store; }

    // The automatic-exit delay in seconds; 0 or less: no automatic exit.
    std::int32_t& exitTime() { return m_exitTime; }
    ExitCountdown& countdown() { return m_countdown; }

    // One sweep over the desktop shown on `view`; each window that could not be asked is told
    // outside the window too.
    const SweepReport& sweep(SweepView& view);
    const SweepReport& lastSweep() const { return m_lastSweep; }
    // The windows the last sweep asked to close, as the status bar counts them.
    std::int32_t closedCount() const { return static_cast<std::int32_t>(m_lastSweep.asked.size()); }

    // The taskbar entry's text and every error box's title.
    const std::string& applicationTitle() const { return m_applicationTitle; }
    void setApplicationTitle(std::string title) { m_applicationTitle = std::move(title); }

    // Runs an event handler's body. An error it raises ends the body at that step, whatever it
    // changed before stays changed, the error box shows the error's message, and the program goes
    // on: the one place an error of the windows' logic is caught.
    void handle(const std::function<void()>& body);

    // The main window's close could not save the settings (empty: it did); the run's end must not
    // look like that of a run whose settings were saved.
    void setWhyNotSaved(std::string why) { m_whyNotSaved = std::move(why); }
    const std::string& whyNotSaved() const { return m_whyNotSaved; }
    // The program's exit status once its windows have ended with `status`; a run that could not
    // save its settings tells why and fails.
    int finish(int status);

private:
    void tellUnusableSettings(const std::string& whyNoPlace);

    RunAdapters m_adapters;
    std::string m_whyNoPlace;
    SettingsPlace m_place;
    SettingsPlaceStore m_store;
    std::int32_t m_exitTime;
    ExitCountdown m_countdown;
    SweepReport m_lastSweep;
    std::string m_applicationTitle;
    std::string m_whyNotSaved;
};

}  // namespace nixer
