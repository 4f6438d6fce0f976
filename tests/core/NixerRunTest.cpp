#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FakeServices.h"
#include "NixerRun.h"
#include "NixerStart.h"
#include "RecordingSweepView.h"

namespace nixer {
namespace {

using test::RecordingNotices;

// What whoever started the program is told about its settings at start, decided once.
TEST(NixerRunTest, TellsAtStartWhenTheSettingsCannotBeUsed) {
    struct Row {
        const char* name;
        std::string ini;  // empty: no file; "unreadable": there, but refusing reads
        std::vector<std::string> lines;
    };
    const std::string path = "/opt/nixer/Nixer.ini";
    for (const Row& row : {
             Row{"usable", "[Setting]\r\nExitTime=3\r\n", {}},
             Row{"missing", "", {}},
             Row{"unreadable",
                 "unreadable",
                 {"nixer: settings are neither read nor saved: " + path + ": the file cannot be read"}},
         }) {
        SCOPED_TRACE(row.name);
        test::FakeServices fakes;
        if (row.ini == "unreadable") {
            fakes.files.unreadable.insert(path);
        } else if (!row.ini.empty()) {
            fakes.files.files[path] = row.ini;
        }
        NixerRun run({fakes.windows, fakes.keys, fakes.files, fakes.opener, fakes.location, fakes.folders,
                      fakes.notices});
        EXPECT_EQ(run.settingsPath(), path);
        EXPECT_EQ(fakes.notices.lines, row.lines);
    }
}

// An error raised by a handler ends that handler only: the box shows it under the application
// title, and the next handler runs as usual.
TEST(NixerRunTest, AHandlersErrorIsShownInTheErrorBoxAndTheRunGoesOn) {
    test::FakeServices fakes;
    fakes.run.setApplicationTitle("Nixer Version 1.20");
    std::vector<std::string> steps;
    fakes.run.handle([&] {
        steps.push_back("before");
        throw std::runtime_error("Unable to write to /opt/nixer/Nixer.ini");
        steps.push_back("after");
    });
    fakes.run.handle([&] { steps.push_back("next"); });
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "next"}));
    EXPECT_EQ(fakes.notices.errors, (std::vector<RecordingNotices::Error>{
                                        {"Nixer Version 1.20", "Unable to write to /opt/nixer/Nixer.ini"}}));
}

// The sweep's count and report are the run's; a window not asked is told outside the window.
TEST(NixerRunTest, KeepsTheLastSweepAndTellsEachWindowNotAsked) {
    test::FakeServices fakes;
    fakes.windows.windows = {{1, "A - Microsoft Internet Explorer"}, {2, "B - Microsoft Internet Explorer"}};
    fakes.windows.undeliverable[2] = "the connection broke";
    test::RecordingSweepView view;
    fakes.run.sweep(view);
    EXPECT_EQ(fakes.run.closedCount(), 1);
    EXPECT_EQ(fakes.run.lastSweep().asked, (std::vector<std::string>{"A - Microsoft Internet Explorer"}));
    EXPECT_EQ(
        fakes.notices.lines,
        (std::vector<std::string>{
            "nixer: \"B - Microsoft Internet Explorer\" could not be asked to close: the connection broke"}));
    EXPECT_TRUE(view.said.empty());
}

// A run that could not save its settings fails, whatever its windows' loop said, and says why.
TEST(NixerRunTest, FinishingFailsARunWhoseSettingsWereNotSaved) {
    struct Row {
        const char* whyNotSaved;
        int loopStatus;
        int status;
        std::vector<std::string> lines;
    };
    for (const Row& row : {Row{"", 0, 0, {}}, Row{"", 3, 3, {}},
                           Row{"Unable to write to /opt/nixer/Nixer.ini",
                               0,
                               1,
                               {"nixer: Unable to write to /opt/nixer/Nixer.ini"}},
                           Row{"Unable to write to /opt/nixer/Nixer.ini",
                               3,
                               3,
                               {"nixer: Unable to write to /opt/nixer/Nixer.ini"}}}) {
        test::FakeServices fakes;
        fakes.run.setWhyNotSaved(row.whyNotSaved);
        EXPECT_EQ(fakes.run.finish(row.loopStatus), row.status) << row.whyNotSaved << row.loopStatus;
        EXPECT_EQ(fakes.notices.lines, row.lines);
    }
}

// The start answers the command line without opening a desktop, runs the console form without a
// window, and otherwise runs the windows over one run and ends with that run's status.
class ScriptedHost final : public StartHost {
public:
    test::FakeServices fakes;
    std::vector<std::string> steps;
    int loopStatus = 0;

    int giveAnswer(const StartAnswer& answer) override {
        steps.push_back("answer");
        return answer.exitStatus;
    }
    int runConsole(const ConsoleRequest& request) override {
        steps.push_back(request.action == ConsoleAction::Close ? "console close" : "console list");
        return 1;
    }
    RunAdapters openDesktop() override {
        steps.push_back("desktop");
        return {fakes.windows,  fakes.keys,    fakes.files,  fakes.opener,
                fakes.location, fakes.folders, fakes.notices};
    }
    int showWindows(NixerRun& run) override {
        steps.push_back("windows");
        run.setWhyNotSaved(whyNotSaved);
        return loopStatus;
    }
    std::string whyNotSaved;
};

TEST(NixerStartTest, AnswersOrRunsTheWindowsOverOneRun) {
    struct Row {
        std::vector<std::string> arguments;
        const char* whyNotSaved;
        int status;
        std::vector<std::string> steps;
    };
    for (const Row& row :
         {Row{{"--version"}, "", 0, {"answer"}}, Row{{"--no-such-option"}, "", 2, {"answer"}},
          Row{{"--list"}, "", 1, {"console list"}}, Row{{"--close", "--wait", "3"}, "", 1, {"console close"}},
          Row{{}, "", 0, {"desktop", "windows"}},
          Row{{}, "Unable to write to /opt/nixer/Nixer.ini", 1, {"desktop", "windows"}}}) {
        ScriptedHost host;
        host.whyNotSaved = row.whyNotSaved;
        EXPECT_EQ(StartNixer(row.arguments, CommandLineStyle::Posix, {}, host), row.status)
            << row.whyNotSaved;
        EXPECT_EQ(host.steps, row.steps);
    }
}

}  // namespace
}  // namespace nixer
