#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "ConstDef.h"
#include "FakeServices.h"

namespace nixer::test {

inline const QString MainCaption =
    QString::fromUtf8(ConstDef::MainCaption.data(), ConstDef::MainCaption.size());
inline const QString AboutVersionCaption =
    QString::fromUtf8(ConstDef::AboutVersionCaption.data(), ConstDef::AboutVersionCaption.size());

struct ErrorBoxSeen {
    QString title;
    QString message;
};

// Keeps each error box `notices` shows, as the window's texts.
inline void KeepErrorBoxes(RecordingNotices& notices, std::vector<ErrorBoxSeen>& kept) {
    notices.onError = [&kept](const RecordingNotices::Error& error) {
        kept.push_back({QString::fromStdString(error.title), QString::fromStdString(error.message)});
    };
}

// Answers every error box instead of the user, keeping its title and message, so no test hangs
// on a box nobody closes.
class ErrorBoxTest : public ::testing::Test {
protected:
    ErrorBoxTest() { KeepErrorBoxes(notices, errorBoxes); }

    RecordingNotices notices;
    std::vector<ErrorBoxSeen> errorBoxes;
};

// The windows over a run of fake outside systems, their error boxes answered and kept.
class FakeServicesTest : public ::testing::Test, protected FakeServices {
protected:
    FakeServicesTest() { KeepErrorBoxes(notices, errorBoxes); }

    std::vector<ErrorBoxSeen> errorBoxes;
};

}  // namespace nixer::test
