#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "ConstDef.h"
#include "ErrorBox.h"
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

// The windows over fake outside systems.
class FakeServicesTest : public ErrorBoxTest, protected FakeServices {};

}  // namespace nixer::test
