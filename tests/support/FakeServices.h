#pragma once

#include <string>

#include "FakeFileStore.h"
#include "Fakes.h"
#include "NixerRun.h"

namespace nixer::test {

inline const std::string IniPath = "/opt/nixer/Nixer.ini";

// A run over every outside system faked, with Nixer.ini in memory at IniPath.
struct FakeServices {
    RecordingWindowSystem windows;
    FixedKeyState keys;
    FakeFileStore files;
    RecordingOpener opener;
    FixedLocation location{"/opt/nixer/"};
    WritableFolders folders;
    RecordingNotices notices;
    NixerRun run{{windows, keys, files, opener, location, folders, notices}};
};

}  // namespace nixer::test
