// Times the Qt main window's share of a sweep over many matching windows, with the window list
// served from memory so that only the window's own work is timed. Run it on a display, or with
// QT_QPA_PLATFORM=offscreen.
#include <QApplication>

#include "BenchmarkSupport.h"
#include "FakeServices.h"
#include "NixerUnit.h"

namespace {

using namespace nixer::bench;

double TimeOneSweep(int count) {
    nixer::test::FakeServices fakes;
    fakes.keys.shift = true;  // no automatic exit during the run
    nixer::TNixerForm form(fakes.run);
    form.show();
    QApplication::processEvents();
    fakes.windows.windows = MatchingWindows(count);

    const auto start = Clock::now();
    form.NixerButton->click();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    return Milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrintFrontEndHeader("Qt");
    for (const int count : FrontEndCounts) PrintFrontEndRow(count, TimeOneSweep);
    return 0;
}
