#include "NixerRun.h"

#include <exception>
#include <string_view>

#include "ConstDef.h"
#include "SettingsFile.h"

namespace nixer {

namespace {

std::string Notice(std::string_view text) {
    return std::string(ConstDef::NoticePrefix) + std::string(text);
}

}  // namespace

NixerRun::NixerRun(const RunAdapters& adapters)
    : m_adapters(adapters),
      // Decided once, at start: beside the executable where its folder can be written, else the
      // user's own.
      m_place(ChooseSettingsPlace(adapters.location, adapters.folders, m_whyNoPlace)),
      m_store(adapters.disk, adapters.folders, m_place),
      m_exitTime(ConstDef::DefaultExitTime) {
    tellUnusableSettings(m_whyNoPlace);
}

void NixerRun::tellUnusableSettings(const std::string& whyNoPlace) {
    const std::string unusable(Tr(ConstDef::SettingsUnusableNotice));
    if (m_place.path.empty()) {
        m_adapters.notices.tell(Notice(unusable + whyNoPlace));
    } else if (const std::string why = SettingsFile(m_store, m_place.path).whyUnreadable(); !why.empty()) {
        m_adapters.notices.tell(Notice(unusable + m_place.path + ": " + why));
    } else if (const std::string unused = m_store.whyDefaultsUnused(); !unused.empty()) {
        m_adapters.notices.tell(Notice(TrString(ConstDef::DefaultsUnusedNotice) + unused));
    }
}

const SweepReport& NixerRun::sweep(SweepView& view) {
    std::int32_t shown = 0;
    m_lastSweep = SweepBrowserWindows(m_adapters.windows, view, m_adapters.notices, shown);
    return m_lastSweep;
}

void NixerRun::handle(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception& error) {
        m_adapters.notices.showError(m_applicationTitle, error.what());
    }
}

int NixerRun::finish(int status) {
    if (m_whyNotSaved.empty()) return status;
    // The error box has told the user; a script is told too, and by the status.
    m_adapters.notices.tell(Notice(m_whyNotSaved));
    return status == 0 ? 1 : status;
}

}  // namespace nixer
