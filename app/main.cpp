#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AboutUnit.h"
#include "AppIcon.h"
#include "ApplicationStart.h"
#include "CommandLine.h"
#include "ConsoleEntry.h"
#include "DesktopAdapters.h"
#include "Fonts.h"
#include "LinuxExecutableLocation.h"
#include "NixerUnit.h"
#include "PosixFileStore.h"
#include "QtAddressOpener.h"
#include "SettingUnit.h"
#include "SettingsFile.h"
#include "SettingsPlace.h"
#include "XdgSettingsFolders.h"

int main(int argc, char* argv[]) {
    // Answered before any display is opened, so help and version need none; Qt's own options
    // stay in argv for QApplication.
    const nixer::StartAnswer answer =
        nixer::AnswerCommandLine({argv + 1, argv + argc}, nixer::CommandLineStyle::Posix, nixer::QtOptions());
    if (answer.request == nixer::StartRequest::Console)
        return nixer::RunConsoleEntry(answer.console, argc, argv);
    if (answer.request != nixer::StartRequest::Run) {
        std::FILE* out = answer.exitStatus == 0 ? stdout : stderr;
        // An answer that never reached its reader is a failure, as coreutils have it; a buffered
        // write fails only when flushed.
        if ((std::fputs(answer.text.c_str(), out) < 0 || std::fflush(out) != 0) && out == stdout) {
            std::fputs(nixer::WriteErrorMessage(std::strerror(errno)).c_str(), stderr);
            return 1;
        }
        return answer.exitStatus;
    }

    const std::unique_ptr<QApplication> application = nixer::OpenApplication(argc, argv);
    nixer::InstallFontSubstitutes();
    // The icon of every window and of the taskbar entry; the desktop entry names the menu's.
    QApplication::setWindowIcon(nixer::AppIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(NIXER_APP_ID));

    nixer::DesktopAdapters desktop = nixer::CreateDesktopAdapters();
    nixer::PosixFileStore disk;
    nixer::QtAddressOpener opener;
    nixer::LinuxExecutableLocation location;
    nixer::XdgSettingsFolders folders;
    std::string whyNoFolder;
    // Decided once, at start: beside the executable where its folder can be written, else the user's own.
    const nixer::SettingsPlace place = nixer::ChooseSettingsPlace(location, folders, whyNoFolder);
    nixer::SettingsPlaceStore files(disk, folders, place);
    if (place.path.empty()) {
        std::fprintf(stderr, "nixer: settings are neither read nor saved: %s\n", whyNoFolder.c_str());
    } else if (const std::string why = nixer::SettingsFile(files, place.path).whyUnreadable(); !why.empty()) {
        std::fprintf(stderr, "nixer: settings are neither read nor saved: %s: %s\n", place.path.c_str(),
                     why.c_str());
    } else if (const std::string unused = files.whyDefaultsUnused(); !unused.empty()) {
        std::fprintf(stderr, "nixer: the administrator's settings are not used: %s\n", unused.c_str());
    }
    nixer::NixerServices services{*desktop.windows, *desktop.keys, files, opener, place.path};

    // Created in this order, each running its creation handler before the next exists.
    nixer::TNixerForm nixerForm(services);
    nixer::TAboutForm aboutForm(services, &nixerForm);
    nixer::TSettingForm settingForm(services, &nixerForm);

    // Only the session's real end goes without saving; a session save alone changes nothing.
    nixerForm.watchSessionEnd(*application);

    nixerForm.show();
    int status = QApplication::exec();
    // The error box has told the user; a script is told too, and by the status.
    if (const std::string& why = nixerForm.whyNotSaved(); !why.empty()) {
        std::fprintf(stderr, "nixer: %s\n", why.c_str());
        if (status == 0) status = 1;
    }
    // Everything is saved by now. This Qt's Wayland client can hang while it tears its display
    // connection down, which would leave a program that never ends; it is skipped there.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
