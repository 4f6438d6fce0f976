#pragma once

#include <string>

#include "FakeFileStore.h"
#include "Fakes.h"
#include "NixerServices.h"

namespace nixer::test {

inline const std::string IniPath = "/opt/nixer/Nixer.ini";

// Every outside system a window works with, faked, with Nixer.ini in memory at IniPath.
struct FakeServices {
    RecordingWindowSystem windows;
    FixedKeyState keys;
    FakeFileStore files;
    RecordingOpener opener;
    NixerServices services{windows, keys, files, opener, IniPath};
};

}  // namespace nixer::test
