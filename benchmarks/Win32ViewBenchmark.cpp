// Times the Win32 main window's share of a sweep over many matching windows, with the window
// list served from memory so that only the window's own work is timed. Run it with
// benchmarks/win32-benchmark.sh.
#include <windows.h>

#include "BenchmarkSupport.h"
#include "CommonControls.h"
#include "FakeServices.h"
#include "MessageLoop.h"
#include "NixerUnit.h"

namespace {

using namespace nixer::bench;

double TimeOneSweep(int count) {
    nixer::test::FakeServices fakes;
    fakes.keys.shift = true;  // no automatic exit during the run
    nixer::TNixerForm form(fakes.run);
    ShowWindow(form.handle(), SW_SHOWNORMAL);
    nixer::PumpWaitingMessages(form.handle());
    fakes.windows.windows = MatchingWindows(count);

    const auto start = Clock::now();
    SendMessageW(form.NixerButton(), BM_CLICK, 0, 0);
    nixer::PumpWaitingMessages(form.handle());
    return Milliseconds(Clock::now() - start);
}

}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    PrintFrontEndHeader("Win32");
    for (const int count : FrontEndCounts) PrintFrontEndRow(count, TimeOneSweep);
    return 0;
}
