#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "ConstDef.h"
#include "ErrorBox.h"
#include "FakeFileStore.h"
#include "Fakes.h"
#include "NixerServices.h"

namespace nixer::test {

inline const std::string IniPath = "/opt/nixer/Nixer.ini";
inline const QString MainCaption =
    QString::fromUtf8(ConstDef::MainCaption.data(), ConstDef::MainCaption.size());
inline const QString AboutVersionCaption =
    QString::fromUtf8(ConstDef::AboutVersionCaption.data(), ConstDef::AboutVersionCaption.size());

struct ErrorBoxSeen {
    QString title;
    QString message;
};

// Answers every error box instead of the user, keeping its title and message, so no test hangs
// on a box nobody closes.
class ErrorBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetErrorBoxHandler([this](const QString& title, const QString& message) {
            errorBoxes.push_back({title, message});
        });
    }
    void TearDown() override { SetErrorBoxHandler({}); }

    std::vector<ErrorBoxSeen> errorBoxes;
};

// The windows over fake outside systems, with Nixer.ini in memory at IniPath.
class FakeServicesTest : public ErrorBoxTest {
protected:
    RecordingWindowSystem windows;
    FixedKeyState keys;
    FakeFileStore files;
    RecordingOpener opener;
    NixerServices services{windows, keys, files, opener, IniPath};
};

}  // namespace nixer::test
