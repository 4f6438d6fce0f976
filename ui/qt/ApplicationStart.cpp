#include "ApplicationStart.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Language.h"

#ifdef NIXER_WITH_X11
#include <QGuiApplication>
// Last: Xlib defines names (Status, Bool) that Qt's headers use.
#include <X11/XKBlib.h>
#endif

namespace nixer {

namespace {

constexpr std::array<ToolkitOption, 25> QtOptionTable{{
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"reverse", false},
    {"session", true},
    {"qmljsdebugger=", false},
    {"style", true},
    {"style=", false},
    {"stylesheet", true},
    {"stylesheet=", false},
    {"widgetcount", false},
    {"fontengine=", false},
    // The X11 platform's own.
    {"display", true},
    {"geometry", true},
    {"title", true},
    {"icon", true},
    {"name", true},
    {"visual", true},
    {"sync", false},
    {"nograb", false},
    {"dograb", false},
}};

struct HeldMessage {
    QtMsgType type;
    const char* category;  // Qt's categories are static strings
    QString text;
};

// Qt's messages while the application opens, held until it is known whether it did.
std::vector<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held.push_back({type, context.category, text});
        return;
    }
    // Qt gives up on the platform here and would abort next. The platform's own warning (such
    // as "could not connect to display :7") says why better than the general verdict.
    QString reason = text.section(QLatin1Char('\n'), 0, 0);
    for (const HeldMessage& held : g_held) {
        if (held.type == QtWarningMsg || held.type == QtCriticalMsg) {
            reason = held.text;
            break;
        }
    }
    reason = reason.trimmed();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        reason += QStringLiteral(" (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    const std::string line = NoDisplayMessage(reason.toStdString());
    std::fputs(line.c_str(), stderr);
    std::fflush(nullptr);
    std::_Exit(1);
}

// A key held down on X11 comes as a release and a press each time it repeats, and Qt calls a
// release a repeat only if the press after it has already arrived, which under load it often has
// not: a held Space then clicks a button several times. Asked for detectable auto-repeat, the
// server sends the repeats as presses alone and one release when the key is let go.
void AskForDetectableAutoRepeat(QApplication& application) {
#ifdef NIXER_WITH_X11
    auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display()) return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(x11->display(), True, &supported);
#else
    (void)application;
#endif
}

}  // namespace

std::span<const ToolkitOption> QtOptions() {
    return QtOptionTable;
}

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
    // The sweep opens its own X connection from DISPLAY: a display named on the command line
    // must be the one swept too, not only the one Nixer's window is shown on.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-display" || argument == "--display") qputenv("DISPLAY", argv[i + 1]);
    }
    g_previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previous);
    for (const HeldMessage& held : g_held) {
        qt_message_output(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category), held.text);
    }
    g_held.clear();
    AskForDetectableAutoRepeat(*application);
    return application;
}

void InstallQtTranslations(QApplication& application, std::string_view language) {
    if (language == SourceLanguage) return;
    auto* translator = new QTranslator(&application);
    const QString name =
        QStringLiteral("qtbase_") + QString::fromUtf8(language.data(), qsizetype(language.size()));
    if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace nixer
