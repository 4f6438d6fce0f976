#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "AppIcon.h"
#include "ApplicationStart.h"
#include "ConsoleEntry.h"
#include "ConstDef.h"
#include "DesktopAdapters.h"
#include "ErrorBox.h"
#include "Fonts.h"
#include "LinuxExecutableLocation.h"
#include "NixerForms.h"
#include "NixerStart.h"
#include "PosixFileStore.h"
#include "QtAddressOpener.h"
#include "UserCatalogue.h"
#include "XdgSettingsFolders.h"

namespace {

// Nixer on a Linux desktop: the answers go to the console, the windows are Qt's.
class QtStart final : public nixer::StartHost {
public:
    QtStart(int& argc, char** argv, nixer::LinuxExecutableLocation& location, std::string language)
        : m_argc(argc), m_argv(argv), m_location(location), m_language(std::move(language)) {}

    int giveAnswer(const nixer::StartAnswer& answer) override {
        std::FILE* out = answer.exitStatus == 0 ? stdout : stderr;
        // An answer that never reached its reader is a failure, as coreutils have it; a buffered
        // write fails only when flushed.
        if ((std::fputs(answer.text.c_str(), out) < 0 || std::fflush(out) != 0) && out == stdout) {
            std::fputs(nixer::WriteErrorMessage(std::strerror(errno)).c_str(), stderr);
            return 1;
        }
        return answer.exitStatus;
    }

    int runConsole(const nixer::ConsoleRequest& request) override {
        return nixer::RunConsoleEntry(request, m_argc, m_argv);
    }

    nixer::RunAdapters openDesktop() override {
        m_application = nixer::OpenApplication(m_argc, m_argv);
        nixer::InstallQtTranslations(*m_application, m_language);
        nixer::InstallFontSubstitutes();
        // The icon of every window and of the taskbar entry; the desktop entry names the menu's.
        QApplication::setWindowIcon(nixer::AppWindowIcon());
        QGuiApplication::setDesktopFileName(QStringLiteral(NIXER_APP_ID));
        m_desktop = nixer::CreateDesktopAdapters();
        return {*m_desktop->windows, *m_desktop->keys, m_disk, m_opener, m_location, m_folders, m_notices};
    }

    int showWindows(nixer::NixerRun& run) override {
        std::optional<nixer::NixerForms> forms;
        {
            const nixer::DesignFontAsDefault designFont;
            forms.emplace(run);
        }
        // Only the session's real end goes without saving; a session save alone changes nothing.
        forms->nixerForm.watchSessionEnd(*m_application);
        forms->nixerForm.show();
        return QApplication::exec();
    }

private:
    int& m_argc;
    char** m_argv;
    nixer::LinuxExecutableLocation& m_location;
    std::string m_language;
    std::unique_ptr<QApplication> m_application;
    std::optional<nixer::DesktopAdapters> m_desktop;
    nixer::PosixFileStore m_disk;
    nixer::QtAddressOpener m_opener;
    nixer::XdgSettingsFolders m_folders;
    nixer::ErrorBoxNotices m_notices;
};

}  // namespace

int main(int argc, char* argv[]) {
    nixer::LinuxExecutableLocation location;
    const nixer::UserCatalogue texts = nixer::OpenUserCatalogue(nixer::ProgramLocaleDirs(location));
    nixer::UseCatalogue(texts.catalogue.get());
    if (!texts.unusedPath.empty()) {
        const std::string line = std::string(nixer::ConstDef::NoticePrefix) + texts.unusedPath +
                                 nixer::TrString(nixer::ConstDef::CatalogueUnusedNotice) + texts.whyUnused +
                                 "\n";
        std::fputs(line.c_str(), stderr);
    }
    QtStart start(argc, argv, location, texts.language);
    // Qt's own options stay in argv for QApplication.
    const int status =
        nixer::StartNixer({argv + 1, argv + argc}, nixer::CommandLineStyle::Posix, nixer::QtOptions(), start);
    // Everything is saved by now. This Qt's Wayland client can hang while it tears its display
    // connection down, which would leave a program that never ends; it is skipped there.
    if (QGuiApplication::instance() && QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
