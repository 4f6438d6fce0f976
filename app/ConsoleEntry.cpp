#include "ConsoleEntry.h"

#include <QCoreApplication>

#include "ConsoleRun.h"
#include "DesktopAdapters.h"
#include "PosixConsoleOutput.h"

namespace nixer {

int RunConsoleEntry(const ConsoleRequest& request, int& argc, char** argv) {
    PosixConsoleOutput output;
    // The D-Bus adapters (KWin, GNOME Shell) need an application object, but not a GUI one: no
    // display connection, fonts or icons are loaded for a console run.
    QCoreApplication application(argc, argv);
    DesktopAdapters desktop = CreateDesktopAdapters();
    SteadyClock clock;
    return RunConsole(request, *desktop.windows, output, clock);
}

}  // namespace nixer
