// A Nixer sweep that stops for good once KWin holds its script, for the test that kills a Nixer
// in the middle of a sweep: `SweepChild BUS_ADDRESS RUNTIME_DIR`. It prints the script's name
// and waits to be killed.
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "KWinWindowSystem.h"

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    QCoreApplication app(argc, argv);
    nixer::KWinWindowSystem::Probe probe;
    auto windows = nixer::KWinWindowSystem::open({argv[1], argv[2]}, probe);
    if (!windows) {
        std::fprintf(stderr, "%s\n", probe.whyNot.c_str());
        return 1;
    }
    windows->setScriptLoadedHook([](const std::string& name) {
        std::printf("%s\n", name.c_str());
        std::fflush(stdout);
        for (;;) pause();
    });
    windows->topLevelWindows();
    return 3;
}
