#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "AboutUnit.h"
#include "AppIcon.h"
#include "DesktopAdapters.h"
#include "Fonts.h"
#include "LinuxExecutableLocation.h"
#include "NixerUnit.h"
#include "PosixFileStore.h"
#include "QtAddressOpener.h"
#include "SettingUnit.h"
#include "SettingsFile.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    nixer::InstallFontSubstitutes();
    // The icon of every window and of the taskbar entry; the desktop entry names the menu's.
    QApplication::setWindowIcon(nixer::AppIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("nixer"));

    nixer::DesktopAdapters desktop = nixer::CreateDesktopAdapters();
    nixer::PosixFileStore files;
    nixer::QtAddressOpener opener;
    nixer::LinuxExecutableLocation location;
    std::string whyNoFolder;
    const std::string settingsPath = nixer::SettingsFilePath(location, whyNoFolder);
    if (settingsPath.empty()) {
        std::fprintf(stderr, "nixer: settings are neither read nor saved: %s\n", whyNoFolder.c_str());
    } else if (const std::string why = nixer::SettingsFile(files, settingsPath).whyUnreadable();
               !why.empty()) {
        std::fprintf(stderr, "nixer: settings are neither read nor saved: %s: %s\n", settingsPath.c_str(),
                     why.c_str());
    }
    nixer::NixerServices services{*desktop.windows, *desktop.keys, files, opener, settingsPath};

    // Created in this order, each running its creation handler before the next exists.
    nixer::TNixerForm nixerForm(services);
    nixer::TAboutForm aboutForm(services, &nixerForm);
    nixer::TSettingForm settingForm(services, &nixerForm);

    // Only the session's real end goes without saving; a session save alone changes nothing.
    nixerForm.watchSessionEnd(app);

    nixerForm.show();
    const int status = app.exec();
    // Everything is saved by now. This Qt's Wayland client can hang while it tears its display
    // connection down, which would leave a program that never ends; it is skipped there.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
