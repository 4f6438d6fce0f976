#include "NixerWindow.h"

#include <exception>
#include <string>

#include "ConstDef.h"
#include "Countdown.h"
#include "SettingsFile.h"
#include "WindowFit.h"

namespace nixer {

NixerWindow::NixerWindow(NixerView& view, NixerRun& run) : m_view(view), m_run(run) {}

void NixerWindow::FormCreate() {
    m_run.setApplicationTitle(std::string(ConstDef::MainCaption));
    m_view.setCaption(m_run.applicationTitle());
    {
        SettingsFile ini(m_run.settings(), m_run.settingsPath());
        const std::string_view section = ConstDef::SettingSection;
        m_run.exitTime() = ini.ReadInteger(section, ConstDef::ExitTimeKey, ConstDef::DefaultExitTime);
        // Each key's default is the window's own value; the four are applied together, once
        // fitted to the screen, so a hand-edited size or place never reaches the window unfitted.
        const WindowBounds own = m_view.outerBounds();
        WindowBounds stored = own;
        stored.top = ini.ReadInteger(section, ConstDef::TopKey, own.top);
        stored.left = ini.ReadInteger(section, ConstDef::LeftKey, own.left);
        // No window is 0 wide or less: such a size is no size, and reads as a value that is no
        // number does, so a sliver never comes back at every start.
        const auto size = [&](std::string_view key, std::int32_t ownSize) {
            const std::int32_t read = ini.ReadInteger(section, key, ownSize);
            return read > 0 ? read : ownSize;
        };
        stored.width = size(ConstDef::WidthKey, own.width);
        stored.height = size(ConstDef::HeightKey, own.height);
        m_view.setOuterBounds(FitToWorkArea(stored, m_view.workAreaAt(CentreOf(stored))));
    }
    m_run.countdown().arm(m_view, m_run.exitTime(), m_run.keys());
}

void NixerWindow::FormShow() {
    NixerButtonClick();
    m_view.focusExitButton();
}

void NixerWindow::FormClose() {
    m_run.setWhyNotSaved({});
    try {
        SettingsFile ini(m_run.settings(), m_run.settingsPath());
        const WindowBounds bounds = m_view.outerBounds();
        // One replacement for the five, so that no end of the program leaves some keys new and
        // some old.
        const SettingsFile::KeyValue values[] = {{ConstDef::ExitTimeKey, m_run.exitTime()},
                                                 {ConstDef::TopKey, bounds.top},
                                                 {ConstDef::LeftKey, bounds.left},
                                                 {ConstDef::WidthKey, bounds.width},
                                                 {ConstDef::HeightKey, bounds.height}};
        ini.WriteIntegers(ConstDef::SettingSection, values);
    } catch (const std::exception& error) {
        // Kept for the program's end, which must not look like a run whose settings were saved.
        m_run.setWhyNotSaved(error.what());
        throw;
    }
}

void NixerWindow::NixerButtonClick() {
    m_run.sweep(m_view);
}

void NixerWindow::SettingButtonClick() {
    m_view.showSettingDialog();
}

void NixerWindow::AboutButtonClick() {
    m_view.showAboutDialog();
}

void NixerWindow::ExitButtonClick() {
    m_view.closeWindow();
}

void NixerWindow::ExitTimerTimer() {
    m_view.closeWindow();
}

bool NixerWindow::shown(bool minimized) {
    // Started minimized, the window first shows itself when the user restores it.
    if (m_shown || minimized) return false;
    m_shown = true;
    return true;
}

void NixerWindow::activated() {
    m_run.countdown().windowActivated(m_run.keys());
}

bool NixerWindow::closing() {
    m_view.setExitTimerEnabled(false);
    return !m_sessionEnding;
}

}  // namespace nixer
