/*
 * Drives the settings dialog with key, mouse and close events and checks what it shows, the delay
 * that the run object holds and the ini file on disk. A typical test creates the windows, sets
 * run->exitTime(), shows the dialog, acts on it and compares. The delay has to be set before
 * show(), because the dialog fills its check box and edit from it at each showing. Expected error
 * messages are read from errorBoxes; the last test instead raises a real message box and measures
 * it. Tests that enter a modal loop queue their actions beforehand, since the call that starts the
 * loop does not return until the dialog closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "Catalogue.h"
#include "DesignWidgets.h"
#include "ErrorBox.h"
#include "EscapedText.h"
#include "FakeFileStore.h"
#include "Fakes.h"
#include "Int32.h"
#include "IntConv.h"
#include "NixerUnit.h"
#include "PosixFileStore.h"
#include "SettingUnit.h"
#include "TempDir.h"
#include "UiFixture.h"
#include "UpDown.h"

namespace nixer {
namespace {

// The program's windows as start-up creates them, over a Nixer.ini in a temporary directory.
// Shift is held at creation so the main window's countdown stays off unless a test runs it.
class SettingFormTest : public test::ErrorBoxTest {
protected:
    void SetUp() override { keys.shift = true; }

    // The dialog was built with a pointer to the main window, so it is destroyed first, and both
    // go while the run object they were built on still exists.
    void TearDown() override {
        form.reset();
        mainForm.reset();
    }

    // Builds from the inside out: the run takes the adapters, both windows take the run, and the
    // dialog also takes the main window. The main window can be told of its dialog only once both
    // exist, which is why useDialogs() comes last. The store is a parameter so that a test can put
    // a refusing one in place of the disk.
    void create(FileStore& store) {
        run =
            std::make_unique<NixerRun>(RunAdapters{windows, keys, store, opener, location, folders, notices});
        mainForm = std::make_unique<TNixerForm>(*run);
        form = std::make_unique<TSettingForm>(*run, mainForm.get());
        mainForm->useDialogs(form.get(), nullptr);
    }
    // Uses the store that writes real files, so that storedFile() can read back what the dialog
    // saved.
    void create() { create(files); }

    // Shows the dialog modally without blocking the test, as far as the first paint.
    void show() {
        // open() returns at once where exec() would run its own loop. The wait is for activation
        // and not just exposure, because keys go to the focus widget and the application has one
        // only in an active window. A failed assertion here leaves show() alone; the calling test
        // carries on.
        form->open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Hidden, and no longer the active window, so a new showing starts from a settled state.
    bool waitHidden() {
        // Events are processed while it polls, and false comes back at Qt's default timeout, so
        // callers have to check the result.
        return QTest::qWaitFor(
            [&] { return !form->isVisible() && QApplication::activeWindow() != form.get(); });
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Through the window, as the platform delivers keys: to whichever control has the focus.
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    // Replaces the whole content by keyboard: select all, delete, then one key click per
    // character; an empty text just empties the edit. The edit must be enabled, as a disabled one
    // takes neither focus nor keys, so callers show the dialog with a delay other than 0. The
    // focus stays in the edit afterwards, and several tests count their Tabs from there.
    void typeIntoEdit(const QString& text) {
        form->AutoCloseTimeEdit->setFocus();
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        QTest::keyClicks(form->AutoCloseTimeEdit, text);
    }

    // Aims at the middle of the upper or lower half of the control: with a height of 20, up is
    // clicked at y = 5 and down at y = 15.
    void clickArrow(bool up) {
        const QRect r = form->AutoCloseUpDown->rect();
        QTest::mouseClick(form->AutoCloseUpDown, Qt::LeftButton, {},
                          QPoint(r.width() / 2, up ? r.height() / 4 : r.height() * 3 / 4));
    }

    // Reads through a store of its own, so it sees what reached the disk and not anything the
    // program's store might hold. The tests take nullopt to mean that nothing has been saved.
    std::optional<std::string> storedFile() {
        PosixFileStore reader;
        return reader.read(iniPath);
    }

    // Members are initialised in the order declared, and iniPath and location are both made from
    // the directory, so it has to stay first. The run and the windows stay last, so that the
    // adapters they use are there before them and outlive them.
    test::TempDir dir;
    // Never handed to the program: it is where the tests expect the program to put its file, given
    // only the location below.
    const std::string iniPath = dir.file("Nixer.ini");
    PosixFileStore files;
    test::RecordingWindowSystem windows;
    test::FixedKeyState keys;
    test::RecordingOpener opener;
    test::FixedLocation location{dir.file("")};
    test::WritableFolders folders;
    std::unique_ptr<NixerRun> run;
    std::unique_ptr<TNixerForm> mainForm;
    std::unique_ptr<TSettingForm> form;
};

// The expected conversion message, for example 'abc' is not a valid integer value. The caller
// passes the text as the box quotes it, already cut or escaped where that applies.
QString NotAnInteger(const QString& text) {
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

// The dialog is never shown here, so these are its values as create() leaves them, before any
// delay has been put into the controls.
TEST_F(SettingFormTest, TextsLayoutAndFrameAreAsDesigned) {
    create();

    const Design::Window& design = Design::SettingWindow;
    EXPECT_EQ(form->windowTitle(), DesignText(Tr(design.caption)));
    // The design's rectangles were drawn for its Japanese texts; a longer text widens its control
    // and the window with it, never below the design.
    const bool designTexts = qEnvironmentVariable("NIXER_TEST_LANGUAGE") == QStringLiteral("ja");
    // With other texts only the horizontal values may grow. A control designed at left 10 and
    // width 50 passes at left 14 and width 60, but a different top or height fails in every
    // language.
    const auto expectAsDesigned = [designTexts](const QRect& shown, const QRect& designed) {
        if (designTexts) {
            EXPECT_EQ(shown, designed);
            return;
        }
        EXPECT_EQ(shown.top(), designed.top());
        EXPECT_EQ(shown.height(), designed.height());
        EXPECT_GE(shown.left(), designed.left());
        EXPECT_GE(shown.width(), designed.width());
    };
    // Only the size matters here, so both rectangles are placed at the origin.
    expectAsDesigned(QRect(QPoint(), form->size()), QRect(QPoint(), DesignRect(design.client).size()));
    // Equal limits mean the user cannot resize the window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // Without a system menu or a close button on the frame, OK and Cancel are the ways out that
    // the dialog offers the user.
    for (Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags.testFlag(absent)) << absent;
    // QFont::family() gives the family that was asked for, so this holds on a machine where the
    // font is not installed.
    EXPECT_EQ(form->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form->font().pixelSize(), 12);
    EXPECT_TRUE(form->toolTip().isEmpty());

    // Every control as the design table has it; the table itself is pinned by core's tests.
    for (const Design::Control& c : design.controls) {
        SCOPED_TRACE(std::string(c.name));
        // Controls are looked up by object name, which therefore has to equal the name in the
        // design table.
        auto* control = form->findChild<QWidget*>(DesignText(c.name));
        ASSERT_NE(control, nullptr);
        // Read as a property because the controls have no common base class with a text(). A
        // control without that property yields an empty string.
        EXPECT_EQ(control->property("text").toString(), DesignText(Tr(c.caption)));
        EXPECT_EQ(control->toolTip(), DesignHint(Tr(c.hint)));
        expectAsDesigned(control->geometry(), DesignRect(c.rect));
        EXPECT_EQ(control->font(), form->font());
    }
    // The other direction: the loop above finds each table entry in the form, this one finds each
    // of the form's controls in the table. The casts give the list a single element type.
    for (QWidget* control :
         {static_cast<QWidget*>(form->AutoCloseTimeLabel), static_cast<QWidget*>(form->AutoCloseCheckBox),
          static_cast<QWidget*>(form->AutoCloseTimeEdit), static_cast<QWidget*>(form->AutoCloseUpDown),
          static_cast<QWidget*>(form->OkButton), static_cast<QWidget*>(form->CancelButton)})
        EXPECT_NE(design.find(control->objectName().toStdString()), nullptr);
    EXPECT_FALSE(form->AutoCloseCheckBox->isChecked());
    EXPECT_FALSE(form->AutoCloseCheckBox->isTristate());
    // Long enough for the text of 10000 digits in the check box cases to go in uncut.
    EXPECT_GE(form->AutoCloseTimeEdit->maxLength(), 10000);
    EXPECT_EQ(form->AutoCloseUpDown->minimum(), design.at("AutoCloseUpDown").range.minimum);
    EXPECT_EQ(form->AutoCloseUpDown->maximum(), design.at("AutoCloseUpDown").range.maximum);
    EXPECT_EQ(form->AutoCloseUpDown->position(), 0);
    EXPECT_EQ(form->AutoCloseUpDown->buddy(), form->AutoCloseTimeEdit);
    // Without a focus policy the arrows stay out of the Tab order, and a click on them leaves the
    // focus in the edit.
    EXPECT_EQ(form->AutoCloseUpDown->focusPolicy(), Qt::NoFocus);
    // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter in the edit
    // would then press one of them.
    for (QPushButton* button : {form->OkButton, form->CancelButton}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_FALSE(form->isVisible());
}

// One flag serves both the box and the edit's enabled state, since the two must agree. Only a
// delay of 0 counts as off; negative delays are on.
struct ShowCase {
    std::int32_t exitTime;
    bool expectOn;
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter when it
// lists or reports a case.
void PrintTo(const ShowCase& c, std::ostream* os) {
    *os << "ExitTime " << c.exitTime;
}

class SettingFormShowTest : public SettingFormTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(SettingFormShowTest, ShowingPresentsTheStoredDelay) {
    create();
    // exitTime() returns a reference, so this sets the delay in memory without saving anything.
    run->exitTime() = GetParam().exitTime;
    show();

    EXPECT_EQ(form->AutoCloseCheckBox->isChecked(), GetParam().expectOn);
    EXPECT_EQ(form->AutoCloseTimeEdit->isEnabled(), GetParam().expectOn);
    EXPECT_EQ(form->AutoCloseTimeEdit->text().toStdString(), IntToText(GetParam().exitTime));
    EXPECT_EQ(QApplication::focusWidget(), form->AutoCloseCheckBox);
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_EQ(storedFile(), std::nullopt);
}

// 120 lies above the arrows' limit of 60, and -5 and the smallest 32-bit value lie below 0. All
// are shown as stored, not clipped to the range.
INSTANTIATE_TEST_SUITE_P(Values, SettingFormShowTest,
                         ::testing::Values(ShowCase{5, true}, ShowCase{0, false}, ShowCase{-5, true},
                                           ShowCase{120, true}, ShowCase{test::Int32Min, true}));

TEST_F(SettingFormTest, FirstShowingIsCentredOnTheScreenAndLaterOnesWhereItWasLeft) {
    create();
    mainForm->show();  // as in the program; its frame tells the dialog's before the dialog has one
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainForm.get()));
    show();
    const QRect screen = form->screen()->geometry();
    // The two centres may differ by rounding when one size is odd and the other even. The
    // allowance is on |x| + |y|: an offset of (1, 1) passes, (2, 1) does not.
    const QPoint offset = form->frameGeometry().center() - screen.center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

    // Well away from the centre, so that centring the dialog again at the second showing would be
    // noticed.
    const QPoint moved = form->pos() + QPoint(37, -21);
    form->move(moved);
    // Three Tabs reach Cancel only by way of the edit and OK, so this counts on the delay of a new
    // run being other than 0, which keeps the edit enabled. The assertion below catches a change
    // in that.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);  // to Cancel
    ASSERT_EQ(QApplication::focusWidget(), form->CancelButton);
    press(Qt::Key_Space);
    ASSERT_TRUE(waitHidden());

    show();
    EXPECT_EQ(form->pos(), moved);
    // The control the dialog gives the focus to when it becomes active. (The offscreen platform
    // does not re-activate a window it never saw lose the focus, so the application's focus
    // widget is not asked here.)
    EXPECT_EQ(form->focusWidget(), form->CancelButton) << "the focus comes back where it was";
}

struct TabCase {
    std::int32_t exitTime;
    bool editInCycle;
};

void PrintTo(const TabCase& c, std::ostream* os) {
    *os << "ExitTime " << c.exitTime;
}

class SettingFormTabTest : public SettingFormTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(SettingFormTabTest, TabCyclesThroughTheControlsSkippingTheArrowsAndADisabledEdit) {
    create();
    run->exitTime() = GetParam().exitTime;
    show();

    // The check box is at both ends so that the wrap-around is tested too. For a delay of 5 the
    // list is box, edit, OK, Cancel, box; for 0 the edit drops out.
    std::vector<QWidget*> cycle = {form->AutoCloseCheckBox};
    if (GetParam().editInCycle) cycle.push_back(form->AutoCloseTimeEdit);
    cycle.insert(cycle.end(), {form->OkButton, form->CancelButton, form->AutoCloseCheckBox});

    ASSERT_EQ(QApplication::focusWidget(), cycle.front());
    for (std::size_t i = 1; i < cycle.size(); ++i) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), cycle[i]) << "after Tab " << i;
    }
    // The test compares before it decrements, so with five entries i starts at 4 and the body sees
    // 3, 2, 1, 0. The unsigned index never wraps inside the body.
    for (std::size_t i = cycle.size() - 1; i-- > 0;) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), cycle[i]) << "after Shift+Tab back to " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(States, SettingFormTabTest, ::testing::Values(TabCase{5, true}, TabCase{0, false}));

TEST_F(SettingFormTest, TheFocusLeavesADisabledEditForTheCheckBoxAtTheNextShowing) {
    create();
    run->exitTime() = 5;
    show();
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->AutoCloseTimeEdit);
    // Only a close request can hide the dialog while the edit keeps the focus.
    QCloseEvent request;
    QApplication::sendEvent(form->windowHandle(), &request);
    ASSERT_TRUE(waitHidden());

    // With 0 the coming showing disables the very control that held the focus, so the focus has to
    // go elsewhere.
    run->exitTime() = 0;
    show();
    EXPECT_FALSE(form->AutoCloseTimeEdit->isEnabled());
    EXPECT_EQ(form->focusWidget(), form->AutoCloseCheckBox);
}

// An empty position means that the arrows should stand at the number in expect, so only cases
// whose final text is not that number need to give it.
struct ArrowCase {
    QString start;
    enum { UpArrow, DownArrow, UpKey, DownKey } action;
    QString expect;
    // Where the arrows stand afterwards, when the edit's text does not say.
    std::optional<int> position{};
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
    *os << "\"" << c.start.toStdString() << "\" action " << static_cast<int>(c.action);
}

class SettingFormArrowTest : public SettingFormTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(SettingFormArrowTest, ArrowsStepByOneWithinZeroToSixty) {
    create();
    // Any delay other than 0 would do; it switches the box on, and with it the edit and the
    // arrows.
    run->exitTime() = 5;
    show();
    typeIntoEdit(GetParam().start);
    // Confirms that the edit accepts whatever is typed, letters included, so that the step really
    // starts from the intended text.
    ASSERT_EQ(form->AutoCloseTimeEdit->text(), GetParam().start);

    switch (GetParam().action) {
        case ArrowCase::UpArrow:
            clickArrow(true);
            break;
        case ArrowCase::DownArrow:
            clickArrow(false);
            break;
        case ArrowCase::UpKey:
            press(Qt::Key_Up);
            break;
        case ArrowCase::DownKey:
            press(Qt::Key_Down);
            break;
    }

    EXPECT_EQ(form->AutoCloseTimeEdit->text(), GetParam().expect);
    // For "007" and an up step the text becomes "8" and so does the position. "-5" with a down
    // step keeps its text, whose number is -5, while the arrows stay at 0, hence the explicit
    // position. "120" with an up step gives 1 and not 121, because a number out of range is
    // ignored and the step starts from 0.
    EXPECT_EQ(form->AutoCloseUpDown->position(), GetParam().position.value_or(GetParam().expect.toInt()));
    EXPECT_EQ(QApplication::focusWidget(), form->AutoCloseTimeEdit) << "the arrows never take the focus";
    // Stepping changes the text alone; the delay and the file wait for OK.
    EXPECT_EQ(run->exitTime(), 5);
    EXPECT_EQ(storedFile(), std::nullopt);
}

// The arrows start from their own position (0 in a new dialog) when the edit holds no whole
// number from 0 to 60; where they cannot move, the edit keeps its text, whatever it is.
INSTANTIATE_TEST_SUITE_P(
    Presses, SettingFormArrowTest,
    ::testing::Values(ArrowCase{"60", ArrowCase::UpArrow, "60"}, ArrowCase{"0", ArrowCase::DownArrow, "0"},
                      ArrowCase{"60", ArrowCase::UpKey, "60"}, ArrowCase{"0", ArrowCase::DownKey, "0"},
                      ArrowCase{"59", ArrowCase::UpArrow, "60"}, ArrowCase{"1", ArrowCase::DownArrow, "0"},
                      ArrowCase{"7", ArrowCase::UpKey, "8"}, ArrowCase{"7", ArrowCase::DownKey, "6"},
                      ArrowCase{"007", ArrowCase::UpArrow, "8"}, ArrowCase{"abc", ArrowCase::UpArrow, "1"},
                      ArrowCase{"abc", ArrowCase::DownKey, "abc", 0}, ArrowCase{"120", ArrowCase::UpKey, "1"},
                      ArrowCase{"-5", ArrowCase::DownArrow, "-5", 0},
                      ArrowCase{"", ArrowCase::UpArrow, "1"}));

// Held down, an arrow repeats its step as the platform's spin controls do, and stops when let go.
TEST_F(SettingFormTest, AnArrowHeldDownRepeatsUntilLetGo) {
    create();
    run->exitTime() = 5;
    show();
    const QRect r = form->AutoCloseUpDown->rect();
    const QPoint upper(r.width() / 2, r.height() / 4);
    // A press without a release, so the button stays down while the wait below processes the timer
    // events that repeat the step.
    QTest::mousePress(form->AutoCloseUpDown, Qt::LeftButton, {}, upper);
    EXPECT_EQ(form->AutoCloseTimeEdit->text(), QStringLiteral("6")) << "one step at once";
    // At least 8, not exactly 8, because more than one step may happen between two looks at the
    // text.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->AutoCloseTimeEdit->text().toInt() >= 8; }, 5000))
        << form->AutoCloseTimeEdit->text().toStdString();
    QTest::mouseRelease(form->AutoCloseUpDown, Qt::LeftButton, {}, upper);
    EXPECT_FALSE(form->AutoCloseUpDown->repeating());
    const QString stopped = form->AutoCloseTimeEdit->text();
    // Held to the end of the range, it stays there.
    QTest::mousePress(form->AutoCloseUpDown, Qt::LeftButton, {}, upper);
    // The long limit allows for more than fifty repeated steps on a slow machine.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return form->AutoCloseTimeEdit->text() == QStringLiteral("60"); }, 30000));
    QTest::mouseRelease(form->AutoCloseUpDown, Qt::LeftButton, {}, upper);
    EXPECT_GE(stopped.toInt(), 8);
    EXPECT_EQ(form->AutoCloseUpDown->position(), 60);
}

TEST_F(SettingFormTest, ArrowsFollowTheEditsEnabledState) {
    create();
    run->exitTime() = 5;
    show();
    ASSERT_TRUE(form->AutoCloseUpDown->isEnabled());
    // The check box has the focus at the first showing, so Space goes to it.
    press(Qt::Key_Space);  // clear the box
    EXPECT_FALSE(form->AutoCloseTimeEdit->isEnabled());
    EXPECT_FALSE(form->AutoCloseUpDown->isEnabled());
    clickArrow(true);
    EXPECT_EQ(form->AutoCloseTimeEdit->text(), QStringLiteral("5"));
}

// The outcome depends on the number the text converts to: 0 becomes "1", other numbers keep their
// text, and a text that does not convert is reported and left alone.
struct CheckCase {
    QString text;
    std::optional<QString> expect;  // nullopt: conversion error, text unchanged
    QString quoted = {};            // the error's quote of the text, where it is not the text itself
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    // A name of a readable length, on one line.
    *os << "\"" << EchoedText(c.text.toStdString(), 12) << "\"";
}

class SettingFormCheckTest : public SettingFormTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(SettingFormCheckTest, CheckingTheBoxByMouseRefreshesTheEdit) {
    create();
    // The box is clear at 0, so the click below checks it.
    run->exitTime() = 0;
    show();
    form->AutoCloseTimeEdit->setText(GetParam().text);  // a disabled edit still takes text from code

    QTest::mouseClick(form->AutoCloseCheckBox, Qt::LeftButton);

    // These two hold for both outcomes: a failed conversion neither clears the box again nor
    // disables the edit.
    EXPECT_TRUE(form->AutoCloseCheckBox->isChecked());
    EXPECT_TRUE(form->AutoCloseTimeEdit->isEnabled());
    if (GetParam().expect) {
        EXPECT_EQ(form->AutoCloseTimeEdit->text(), *GetParam().expect);
        EXPECT_TRUE(errorBoxes.empty());
    } else {
        EXPECT_EQ(form->AutoCloseTimeEdit->text(), GetParam().text);
        // Fatal, because the lines below index the first box.
        ASSERT_EQ(errorBoxes.size(), 1u);
        EXPECT_EQ(errorBoxes[0].title, test::MainCaption);
        EXPECT_EQ(errorBoxes[0].message,
                  NotAnInteger(GetParam().quoted.isEmpty() ? GetParam().text : GetParam().quoted));
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(run->exitTime(), 0);
}

// Five spellings of zero all turn into "1", which shows that the value decides and not the
// characters. Of the 10000 nines the message quotes 40 and an ellipsis, and the control character
// appears as a backslash, x and two digits.
INSTANTIATE_TEST_SUITE_P(Texts, SettingFormCheckTest,
                         ::testing::Values(CheckCase{"0", "1"}, CheckCase{"00", "1"}, CheckCase{"+0", "1"},
                                           CheckCase{"-0", "1"}, CheckCase{" 0", "1"}, CheckCase{"7", "7"},
                                           CheckCase{"abc", std::nullopt}, CheckCase{"", std::nullopt},
                                           // The box quotes a long text cut and a control escaped.
                                           CheckCase{QString(10000, QLatin1Char('9')), std::nullopt,
                                                     QString(40, QLatin1Char('9')) + QStringLiteral("...")},
                                           CheckCase{QStringLiteral("1\x01"), std::nullopt,
                                                     QStringLiteral("1\\x01")}));

TEST_F(SettingFormTest, SettingTheBoxFromCodeRunsTheRefreshOnlyOnAChange) {
    create();
    run->exitTime() = 0;
    show();
    form->AutoCloseCheckBox->setChecked(false);  // no change: nothing runs
    EXPECT_FALSE(form->AutoCloseTimeEdit->isEnabled());

    // A change made from code takes the same path as a click: the edit is enabled and its "0"
    // becomes "1".
    form->AutoCloseCheckBox->setChecked(true);
    EXPECT_TRUE(form->AutoCloseTimeEdit->isEnabled());
    EXPECT_EQ(form->AutoCloseTimeEdit->text(), QStringLiteral("1"));
}

TEST_F(SettingFormTest, SpaceOnTheBoxTogglesItAndLettersLeftBehindAreNotReportedNextTime) {
    create();
    run->exitTime() = 5;
    show();
    typeIntoEdit(QStringLiteral("abc"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), form->AutoCloseCheckBox);
    press(Qt::Key_Space);  // clear: no conversion
    EXPECT_FALSE(form->AutoCloseTimeEdit->isEnabled());
    EXPECT_TRUE(errorBoxes.empty());
    press(Qt::Key_Space);  // check again: the letters are reported
    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0].message, NotAnInteger(QStringLiteral("abc")));

    QTest::mouseClick(form->CancelButton, Qt::LeftButton);
    ASSERT_TRUE(waitHidden());
    show();
    // The count also covers the Cancel click above: neither leaving the dialog nor showing it
    // again reports the letters.
    EXPECT_EQ(errorBoxes.size(), 1u) << "the next showing replaces the text before setting the box";
    EXPECT_EQ(form->AutoCloseTimeEdit->text(), QStringLiteral("5"));
}

// With clearBox set, the box is cleared before OK and the stored delay is 0 whatever was typed.
struct OkCase {
    bool clearBox;
    QString typed;
    std::optional<std::int32_t> expectStored;  // nullopt: conversion error
};

void PrintTo(const OkCase& c, std::ostream* os) {
    *os << (c.clearBox ? "box cleared, " : "") << "\"" << c.typed.toStdString() << "\"";
}

class SettingFormOkTest : public SettingFormTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(SettingFormOkTest, OkStoresTheDelayInMemoryAndInNixerIni) {
    const OkCase& c = GetParam();
    create();
    run->exitTime() = 5;
    show();
    // Typing comes before the box is cleared, since clearing it disables the edit.
    typeIntoEdit(c.typed);
    if (c.clearBox) QTest::mouseClick(form->AutoCloseCheckBox, Qt::LeftButton);
    QTest::mouseClick(form->OkButton, Qt::LeftButton);

    if (c.expectStored) {
        EXPECT_TRUE(errorBoxes.empty());
        EXPECT_TRUE(waitHidden());
        EXPECT_EQ(run->exitTime(), *c.expectStored);
        // Compares the whole file, so OK must write this one section and key, with CR LF line
        // ends, and nothing else.
        EXPECT_EQ(storedFile(), "[Setting]\r\nExitTime=" + IntToText(*c.expectStored) + "\r\n");
    } else {
        ASSERT_EQ(errorBoxes.size(), 1u);
        EXPECT_EQ(errorBoxes[0].title, test::MainCaption);
        EXPECT_EQ(errorBoxes[0].message, NotAnInteger(c.typed));
        // After a failed conversion the dialog stays open for a correction, and neither the delay
        // nor the file has changed.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(run->exitTime(), 5);
        EXPECT_EQ(storedFile(), std::nullopt);
    }
}

// "$1E" is hexadecimal, 1 * 16 + 14 = 30, while the 0x form is refused. A leading space is
// accepted, a trailing one is not. 120 shows that the arrows' limit does not bind typed numbers,
// and "abc" with the box cleared shows that OK then does not convert the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingFormOkTest,
    ::testing::Values(OkCase{false, "12", 12}, OkCase{false, "0", 0}, OkCase{false, "-5", -5},
                      OkCase{false, "120", 120}, OkCase{false, " 8", 8}, OkCase{false, "$1E", 30},
                      OkCase{false, "-2147483648", test::Int32Min}, OkCase{false, "8 ", std::nullopt},
                      OkCase{false, "0x1E", std::nullopt}, OkCase{false, "abc", std::nullopt},
                      OkCase{false, "", std::nullopt}, OkCase{true, "abc", 0}, OkCase{true, "30", 0}));

TEST_F(SettingFormTest, EnterPressesOnlyAFocusedButton) {
    create();
    run->exitTime() = 5;
    show();
    typeIntoEdit(QStringLiteral("9"));
    press(Qt::Key_Return);  // in the edit
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Enter, Qt::KeypadModifier);  // on the check box
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(run->exitTime(), 5);

    // From the check box, past the edit, to OK.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->OkButton);
    press(Qt::Key_Return);
    EXPECT_TRUE(waitHidden());
    EXPECT_EQ(run->exitTime(), 9);
    EXPECT_EQ(storedFile(), "[Setting]\r\nExitTime=9\r\n");
}

TEST_F(SettingFormTest, EscDoesNothingWhereverTheFocusIs) {
    create();
    run->exitTime() = 5;
    show();
    typeIntoEdit(QStringLiteral("9"));
    // Typing left the focus in the edit, so the four rounds send Esc to the edit, OK, Cancel and
    // the check box in turn. QDialog by itself would treat Esc as a rejection and hide the window.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(QApplication::focusWidget()->objectName().toStdString());
        press(Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(form->AutoCloseTimeEdit->text(), QStringLiteral("9"));
    EXPECT_EQ(run->exitTime(), 5);
    EXPECT_EQ(storedFile(), std::nullopt);
}

TEST_F(SettingFormTest, CancelAndTheWindowSystemsCloseLeaveEverythingAsItWas) {
    create();
    // Both rounds use the same dialog, so the second also starts from one that was cancelled with
    // "42" in its edit.
    for (bool byWindowSystem : {false, true}) {
        SCOPED_TRACE(byWindowSystem ? "window-system close" : "Cancel");
        run->exitTime() = 5;
        show();
        typeIntoEdit(QStringLiteral("42"));
        if (byWindowSystem) {
            // The route a close request from the window manager takes.
            QCloseEvent request;
            QApplication::sendEvent(form->windowHandle(), &request);
        } else {
            QTest::mouseClick(form->CancelButton, Qt::LeftButton);
        }
        EXPECT_TRUE(waitHidden());
        EXPECT_EQ(run->exitTime(), 5);
        EXPECT_EQ(storedFile(), std::nullopt);
        EXPECT_TRUE(errorBoxes.empty());
    }
}

TEST_F(SettingFormTest, ARefusedWriteIsReportedWithThePathAndOkAgainRetries) {
    test::FakeFileStore refusing;
    // At 0 the store refuses the write; the -1 set further down lets it through.
    refusing.writesAllowed = 0;
    create(refusing);
    run->exitTime() = 5;
    show();
    typeIntoEdit(QStringLiteral("9"));
    QTest::mouseClick(form->OkButton, Qt::LeftButton);

    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0].title, test::MainCaption);
    EXPECT_TRUE(errorBoxes[0].message.contains(QString::fromStdString(iniPath)))
        << errorBoxes[0].message.toStdString();
    EXPECT_TRUE(form->isVisible());
    // The delay is set in memory before the file is written and is not put back when the write
    // fails, so 9 already applies although nothing was saved.
    EXPECT_EQ(run->exitTime(), 9);
    EXPECT_TRUE(refusing.files.empty());

    refusing.writesAllowed = -1;
    QTest::mouseClick(form->OkButton, Qt::LeftButton);
    EXPECT_TRUE(waitHidden());
    // Still the one box from the first attempt: the retry succeeded silently, and without retyping
    // the text.
    EXPECT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(refusing.files[iniPath], "[Setting]\r\nExitTime=9\r\n");
}

TEST_F(SettingFormTest, TheMainWindowsSettingButtonShowsTheDialogModallyUntilOk) {
    create();
    mainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainForm.get()));
    run->exitTime() = 5;
    bool sawModal = false;
    // Queued before the click, because the click does not return while the dialog is open; the
    // lambda runs inside the dialog's modal loop. Capturing locals by reference works for the same
    // reason: the test is still waiting in that click.
    QTimer::singleShot(0, form.get(), [&] {
        // Rejecting ends the loop when the dialog never becomes active, and the expectations below
        // then fail.
        if (!QTest::qWaitForWindowActive(form.get())) return form->reject();
        sawModal = QApplication::activeModalWidget() == form.get();
        typeIntoEdit(QStringLiteral("17"));
        QTest::mouseClick(form->OkButton, Qt::LeftButton);
    });
    // A bound on the modal loop, so a broken dialog fails instead of hanging the run.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, form.get(), &QDialog::reject);
    watchdog.start(10000);

    // Returns only when the dialog has closed.
    QTest::mouseClick(mainForm->SettingButton, Qt::LeftButton);

    // A single-shot timer is inactive once it has fired, so an active one means that the dialog
    // closed by itself in time.
    EXPECT_TRUE(watchdog.isActive()) << "the modal loop had to be ended by the watchdog";
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(run->exitTime(), 17);
    EXPECT_EQ(storedFile(), "[Setting]\r\nExitTime=17\r\n");
}

TEST_F(SettingFormTest, TheCountdownExpiringWhileTheDialogIsOpenEndsItWithTheEditsLost) {
    create();
    mainForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainForm.get()));
    run->exitTime() = 5;
    QTimer::singleShot(0, form.get(), [&] {
        if (!QTest::qWaitForWindowActive(form.get())) return form->reject();
        typeIntoEdit(QStringLiteral("33"));
        // The countdown's tick, delivered inside the dialog's modal loop.
        mainForm->ExitTimer->start(0);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, form.get(), &QDialog::reject);
    watchdog.start(10000);

    // Run directly and not through the main window's button, so that the dialog's result can be
    // checked.
    const int result = form->exec();

    EXPECT_TRUE(watchdog.isActive()) << "the modal loop had to be ended by the watchdog";
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(mainForm->isVisible());
    // The typed 33 is gone: the delay in memory is still the one set before the showing, and that
    // is what the closing main window writes.
    EXPECT_EQ(run->exitTime(), 5);
    const std::optional<std::string> stored = storedFile();
    ASSERT_TRUE(stored.has_value()) << "the main window writes its settings when it closes";
    // Looks for the one line only, as the main window writes its own settings to the same file.
    EXPECT_NE(stored->find("ExitTime=5\r\n"), std::string::npos) << *stored;
    EXPECT_TRUE(errorBoxes.empty());
}

// The real error box, whatever its text: a message made of one word too long to break (a long
// path, say) still leaves the box, its title and its OK button on the screen.
TEST(ErrorBoxNoticesTest, AWordTooLongToBreakKeepsTheBoxOnItsScreen) {
    // Both start out as invalid rectangles and are filled in by the lambda while the box is on the
    // screen.
    QRect frame;
    QRect screen;
    // Queued first, since showError() blocks until the box is closed; the box's own loop runs the
    // lambda.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // A fatal failure here leaves only the lambda, not the test.
        ASSERT_NE(box, nullptr);
        frame = box->frameGeometry();
        screen = box->screen()->availableGeometry();
        // Lets showError() return. The measurements have to be taken before this, while the box is
        // still shown.
        box->close();
    });
    // The run of 2000 letters has no place for a line break, so a box that simply grew with its
    // text would be wider than the screen.
    ErrorBoxNotices().showError("Nixer Version 1.20",
                                "Unable to write to /" + std::string(2000, 'x') + "/Nixer.ini");
    // Still invalid if the lambda found no box to measure, in which case the comparison below
    // would mean nothing.
    ASSERT_TRUE(frame.isValid());
    EXPECT_TRUE(screen.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " on "
        << screen.width() << "x" << screen.height();
}

}  // namespace
}  // namespace nixer
