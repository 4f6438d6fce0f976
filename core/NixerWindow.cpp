#include "NixerWindow.h"

#include <exception>
#include <string>

#include "ConstDef.h"
#include "Countdown.h"
#include "SettingsFile.h"
#include "WindowFit.h"

namespace nixer {

NixerWindow::NixerWindow(NixerView& view, NixerServices& services, std::int32_t& exitTime,
                         std::int32_t& closedCount)
    : m_view(view), m_services(services), m_exitTime(exitTime), m_closedCount(closedCount) {}

void NixerWindow::FormCreate() {
    m_view.setCaption(std::string(ConstDef::MainCaption));
    {
        SettingsFile ini(m_services.files, m_services.settingsPath);
        const std::string_view section = ConstDef::SettingSection;
        m_exitTime = ini.ReadInteger(section, ConstDef::ExitTimeKey, ConstDef::DefaultExitTime);
        // Each key's default is the window's own value; the four are applied together, once
        // fitted to the screen, so a hand-edited size or place never reaches the window unfitted.
        WindowBounds stored = m_view.outerBounds();
        stored.top = ini.ReadInteger(section, ConstDef::TopKey, stored.top);
        stored.left = ini.ReadInteger(section, ConstDef::LeftKey, stored.left);
        stored.width = ini.ReadInteger(section, ConstDef::WidthKey, stored.width);
        stored.height = ini.ReadInteger(section, ConstDef::HeightKey, stored.height);
        m_view.setOuterBounds(FitToWorkArea(stored, m_view.workAreaAt(CentreOf(stored))));
    }
    m_keysAtFirstFocus = !m_services.keys.knownAtStart();
    const CountdownPlan plan = PlanCountdown(m_exitTime, m_services.keys);
    m_view.setExitTimerInterval(plan.intervalMs);
    if (plan.enabled) m_view.setExitTimerEnabled(true);
}

void NixerWindow::FormShow() {
    NixerButtonClick();
    m_view.focusExitButton();
}

void NixerWindow::FormClose() {
    m_whyNotSaved.clear();
    try {
        SettingsFile ini(m_services.files, m_services.settingsPath);
        const std::string_view section = ConstDef::SettingSection;
        const WindowBounds bounds = m_view.outerBounds();
        ini.WriteInteger(section, ConstDef::ExitTimeKey, m_exitTime);
        ini.WriteInteger(section, ConstDef::TopKey, bounds.top);
        ini.WriteInteger(section, ConstDef::LeftKey, bounds.left);
        ini.WriteInteger(section, ConstDef::WidthKey, bounds.width);
        ini.WriteInteger(section, ConstDef::HeightKey, bounds.height);
    } catch (const std::exception& error) {
        // Kept for the program's end, which must not look like a run whose settings were saved.
        m_whyNotSaved = error.what();
        throw;
    }
}

void NixerWindow::NixerButtonClick() {
    SweepBrowserWindows(m_services.windows, m_view, m_closedCount);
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
    if (!m_keysAtFirstFocus) return;
    m_keysAtFirstFocus = false;
    if (m_services.keys.shiftHeld() || m_services.keys.controlHeld()) {
        m_view.setExitTimerEnabled(false);
        m_view.setExitTimerInterval(ConstDef::DesignTimerIntervalMs);
    }
}

bool NixerWindow::closing() {
    m_view.setExitTimerEnabled(false);
    return !m_sessionEnding;
}

}  // namespace nixer
