/*
 * Tests the main window over fake services: its layout and texts against the design table, its
 * sweeps, its stored geometry, its automatic exit and what it saves on closing. A test first sets
 * up the fake files, keys or window list, then creates the form, and shows it only where that
 * matters. The order counts, because creation arms the exit timer, the first showing runs a sweep,
 * and closing writes the settings. Results are read from the widgets and from the fakes.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "Catalogue.h"
#include "DesignWidgets.h"
#include "NixerUnit.h"
#include "UiFixture.h"

namespace nixer {
namespace {

using test::IniPath;

// One main window over fake outside systems.
class MainWindowTest : public test::FakeServicesTest {
protected:
    void SetUp() override { FakeServicesTest::SetUp(); }

    // Creates the window without showing it, so the timer can be checked before any sweep has run.
    std::unique_ptr<TNixerForm> create() { return std::make_unique<TNixerForm>(run); }

    // Showing also runs the first sweep, so the fake window list must be set before this call. A
    // failed wait is recorded with EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    std::unique_ptr<TNixerForm> createAndShow() {
        auto form = create();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Splitting an empty string would give one empty line, so an empty log is turned into an empty
    // list to keep the line counts right.
    QStringList logLines(const TNixerForm& form) const {
        const QString text = form.IEMemo->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
};

TEST_F(MainWindowTest, TextsAndControlsAreAsDesigned) {
    auto form = create();

    EXPECT_EQ(form->windowTitle(), test::MainCaption);
    EXPECT_EQ(run.applicationTitle(), ConstDef::MainCaption);
    // Each button as the design table has it; the table itself is pinned by core's tests.
    int buttons = 0;
    // Walks the design table rather than the form's members, so a button that is in the table but
    // not in the form is caught.
    for (const Design::Control& c : Design::MainWindow.controls) {
        if (c.kind != Design::Kind::Button) continue;
        SCOPED_TRACE(std::string(c.name));
        auto* button = form->findChild<QPushButton*>(DesignText(c.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), DesignText(Tr(c.caption)));
        EXPECT_EQ(button->toolTip(), DesignText(Tr(c.hint)));
        EXPECT_EQ(button->geometry(), DesignRect(c.rect));
        EXPECT_EQ(button->parentWidget()->objectName(), DesignText(c.parent));
        ++buttons;
    }
    // Guards the loop above, which would pass without checking anything if the table held no
    // buttons.
    EXPECT_EQ(buttons, 4);
    for (QPushButton* button : {form->NixerButton, form->SettingButton, form->AboutButton, form->ExitButton})
        EXPECT_NE(button->objectName(), QString());
    EXPECT_TRUE(form->ExitButton->isDefault());
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // The mask covers both hints, so the check fails if either of them is set.
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form->IEMemo->toolTip(), DesignText(Tr(Design::MainWindow.at("IEMemo").hint)));
    EXPECT_TRUE(form->IEMemo->isReadOnly());
    EXPECT_EQ(form->IEMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(form->IEMemo->toPlainText().isEmpty());
    EXPECT_TRUE(form->toolTip().isEmpty());
    EXPECT_TRUE(form->statusText().isEmpty());
    // font() reports the family that was asked for, not the one Qt substitutes, so this does not
    // depend on the fonts installed.
    EXPECT_EQ(form->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(form->font().pixelSize(), 12);
}

// Follows Qt's focus chain from the log and expects the four buttons in the order given, whatever
// lies between them that Tab does not reach.
TEST_F(MainWindowTest, KeyboardOrderRunsFromTheLogThroughTheButtons) {
    auto form = create();
    const QWidget* expected[] = {form->IEMemo, form->NixerButton, form->SettingButton, form->AboutButton,
                                 form->ExitButton};
    QWidget* w = form->IEMemo;
    for (const QWidget* next : expected) {
        // The chain also holds widgets that do not take the focus by Tab, such as panels, and
        // these are passed over.
        while (w->focusPolicy() == Qt::NoFocus || !(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        EXPECT_EQ(w, next) << w->objectName().toStdString();
        // Steps off the widget just matched; otherwise the next round would find the same one
        // again.
        w = w->nextInFocusChain();
    }
}

TEST_F(MainWindowTest, FirstStartWithoutSettingsOpensAtTheDesignedBoundsAndFillsTheLayout) {
    auto form = createAndShow();

    const Design::Window& design = Design::MainWindow;
    EXPECT_EQ(form->frameGeometry(), DesignRect(design.bounds));
    const QRect client = form->centralWidget()->geometry();
    EXPECT_EQ(client, form->rect());
    const int left = design.at("LeftPanel").rect.width;
    const int top = design.at("TopPanel").rect.height;
    const int right = design.at("RightPanel").rect.width;
    const int status = design.at("StatusBar").rect.height;
    // The status bar lies below the bottom panel, so the log loses the height of both.
    const int bottom = design.at("BottomPanel").rect.height + status;
    EXPECT_EQ(form->IEMemo->geometry(),
              QRect(left, top, client.width() - left - right, client.height() - top - bottom));
    EXPECT_EQ(form->RightPanel->width(), right);
    EXPECT_EQ(form->StatusBar->height(), status);
    EXPECT_EQ(form->StatusBar->width(), client.width());
    // QRect's bottom() is the last row inside the rectangle, so adding 1 gives the row where the
    // status bar must start.
    EXPECT_EQ(form->StatusBar->geometry().top(), form->BottomPanel->geometry().bottom() + 1);
    EXPECT_EQ(form->StatusBar->geometry().bottom(), form->height() - 1);

    form->resize(600, 400);
    // Lets the pending layout events run before the new geometry is read.
    QTest::qWait(0);
    EXPECT_EQ(form->IEMemo->width(), form->centralWidget()->width() - left - right);
    // Resizing goes to the log: the button keeps its designed place within its parent, while the
    // right panel moves with the window's edge.
    EXPECT_EQ(form->NixerButton->geometry(), DesignRect(design.at("NixerButton").rect));
    EXPECT_EQ(form->RightPanel->geometry().right(), form->centralWidget()->width() - 1);
}

TEST_F(MainWindowTest, ShowingSweepsOnceAndPutsTheFocusOnExit) {
    // Windows 1 and 3 have Internet Explorer titles and window 2 does not, so a sweep must close 1
    // and 3 in that order and leave 2 alone.
    windows.windows = {
        {1, "Start - Microsoft Internet Explorer"}, {2, "Terminal"}, {3, "Microsoft Internet Explorer"}};
    auto form = create();
    EXPECT_TRUE(windows.closed.empty()) << "creating the window must not sweep";

    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

    EXPECT_EQ(windows.closed, (std::vector<WindowId>{1, 3}));
    // Each title is wrapped in U+2068 and U+2069, which isolate its text direction from the words
    // that follow it.
    EXPECT_EQ(logLines(*form), (QStringList{"\u2068Start - Microsoft Internet Explorer\u2069 : Close.",
                                            "\u2068Microsoft Internet Explorer\u2069 : Close."}));
    EXPECT_EQ(form->statusText(), QStringLiteral("2 Closed."));
    EXPECT_EQ(run.closedCount(), 2);
    EXPECT_EQ(form->focusWidget(), form->ExitButton);

    form->hide();
    form->show();
    EXPECT_EQ(windows.closed.size(), 2u) << "only the first showing sweeps";
}

// The log grows with each sweep, while the status text and the closed count describe the latest
// one: two windows at first, then one, then none.
TEST_F(MainWindowTest, NixerButtonSweepsAgainBelowTheEarlierLines) {
    windows.windows = {{1, "A Microsoft Internet Explorer"}, {2, "B Microsoft Internet Explorer"}};
    auto form = createAndShow();

    windows.windows = {{2, "B Microsoft Internet Explorer"}};
    QTest::mouseClick(form->NixerButton, Qt::LeftButton);

    EXPECT_EQ(logLines(*form), (QStringList{"\u2068A Microsoft Internet Explorer\u2069 : Close.",
                                            "\u2068B Microsoft Internet Explorer\u2069 : Close.",
                                            "\u2068B Microsoft Internet Explorer\u2069 : Close."}));
    EXPECT_EQ(form->statusText(), QStringLiteral("1 Closed."));
    EXPECT_EQ(run.closedCount(), 1);

    // A sweep that finds nothing changes the status text but adds no line, so the log stays at
    // three.
    windows.windows.clear();
    QTest::mouseClick(form->NixerButton, Qt::LeftButton);
    EXPECT_EQ(form->statusText(), QStringLiteral("Internet Explorer Not Found."));
    EXPECT_EQ(run.closedCount(), 0);
    EXPECT_EQ(logLines(*form).size(), 3);
}

// A title's unterminated RIGHT-TO-LEFT OVERRIDE stays inside the title: Nixer's own " : Close."
// after it is laid out left to right, each character right of the one before.
TEST_F(MainWindowTest, AnOverrideInATitleLeavesNixersOwnTextReadingLeftToRight) {
    windows.windows = {{1, "\u202Eevil - Microsoft Internet Explorer"}};
    auto form = createAndShow();

    const QTextBlock block = form->IEMemo->document()->firstBlock();
    form->IEMemo->document()->documentLayout()->blockBoundingRect(block);  // lays the block out
    ASSERT_GT(block.layout()->lineCount(), 0);
    const QTextLine line = block.layout()->lineAt(0);
    const QString suffix = QStringLiteral(" : Close.");
    // Searched from the end, because it is the program's own suffix that is wanted and not similar
    // words in a title.
    const int at = static_cast<int>(block.text().lastIndexOf(suffix));
    ASSERT_GE(at, 0) << block.text().toStdString();
    std::vector<qreal> xs;
    // Takes the position after each of the nine characters of the suffix. The one before its first
    // character is left out, as it is the border with the title.
    for (int i = at + 1; i <= at + static_cast<int>(suffix.size()); ++i) xs.push_back(line.cursorToX(i));
    // With less_equal, is_sorted also rejects equal neighbours, so the positions must strictly
    // increase.
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end(), std::less_equal<qreal>()))
        << "\" : Close.\" is laid out right to left";
}

TEST_F(MainWindowTest, ClosingWithoutASettingsFileWritesTheSixLines) {
    auto form = createAndShow();
    EXPECT_EQ(files.writes, 0) << "nothing is written at start";

    QTest::mouseClick(form->ExitButton, Qt::LeftButton);

    EXPECT_FALSE(form->isVisible());
    // With no file present, the default delay of 5 seconds is written together with the designed
    // bounds, in this key order and with CRLF line ends.
    EXPECT_EQ(files.files[IniPath],
              "[Setting]\r\nExitTime=5\r\nTop=171\r\nLeft=214\r\nWidth=359\r\nHeight=188\r\n");
}

// The expected frame is a function because the work area is known only once the application runs,
// after the table of cases has been built.
struct StoredGeometryCase {
    const char* name;
    const char* geometry;                    // the four keys as stored
    std::function<QRect(QRect area)> frame;  // where the window is, given the screen's work area
};

void PrintTo(const StoredGeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredGeometryTest : public MainWindowTest, public ::testing::WithParamInterface<StoredGeometryCase> {};

// A stored place and size that fit are taken and written back byte for byte; a hand-edited one
// too large or off the screen is fitted to the screen's work area, and where the window really
// was is what is written.
TEST_P(StoredGeometryTest, IsFittedToTheScreenAndTheRealFrameWrittenBack) {
    const StoredGeometryCase& c = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The cases depend on the screen: it must hold the rectangle of "Fits", while the positions
    // meant to lie beyond the right and bottom must really be outside. On another screen the test
    // stops here instead of giving misleading results.
    ASSERT_TRUE(area.contains(QRect(30, 40, 500, 300)) && !area.contains(QPoint(2999, 1999)))
        << "screen " << area.width() << "x" << area.height();
    // A negative delay keeps the countdown off, and finding it unchanged in the written file shows
    // that it is not normalised on saving.
    const std::string stored = std::string("[Setting]\r\nExitTime=-3\r\n") + c.geometry;
    files.files[IniPath] = stored;
    auto form = createAndShow();

    const QRect frame = c.frame(area);
    EXPECT_EQ(form->frameGeometry(), frame);

    form->close();
    const std::string written = "[Setting]\r\nExitTime=-3\r\nTop=" + std::to_string(frame.top()) +
                                "\r\nLeft=" + std::to_string(frame.left()) +
                                "\r\nWidth=" + std::to_string(frame.width()) +
                                "\r\nHeight=" + std::to_string(frame.height()) + "\r\n";
    EXPECT_EQ(files.files[IniPath], written);
}

// QRect's right() and bottom() are the last pixels inside, hence the + 1. In a work area of 1280
// by 800 at the origin, a window of 520 by 240 stored too far right and down moves to x = 1279 + 1
// - 520 = 760 and y = 799 + 1 - 240 = 560. "Largest" uses the limits of a 32-bit integer, where
// adding a position to a size would overflow. "BeyondTheLeftAndTop" stores no size, so the
// designed 359 by 188 applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredGeometryTest,
    ::testing::Values(
        StoredGeometryCase{"Fits", "Top=40\r\nLeft=30\r\nWidth=500\r\nHeight=300\r\n",
                           [](QRect) { return QRect(30, 40, 500, 300); }},
        StoredGeometryCase{"Tiny", "Top=10\r\nLeft=20\r\nWidth=60\r\nHeight=30\r\n",
                           [](QRect) { return QRect(20, 10, 60, 30); }},
        StoredGeometryCase{"Huge", "Top=171\r\nLeft=214\r\nWidth=40000\r\nHeight=40000\r\n",
                           [](QRect area) { return area; }},
        StoredGeometryCase{"Largest",
                           "Top=2147483647\r\nLeft=-2147483648\r\nWidth=2147483647\r\nHeight=2147483647\r\n",
                           [](QRect area) { return area; }},
        StoredGeometryCase{
            "BeyondTheRightAndBottom", "Top=2000\r\nLeft=3000\r\nWidth=520\r\nHeight=240\r\n",
            [](QRect area) { return QRect(area.right() + 1 - 520, area.bottom() + 1 - 240, 520, 240); }},
        StoredGeometryCase{"BeyondTheLeftAndTop", "Top=-900\r\nLeft=-2000\r\n",
                           [](QRect area) { return QRect(area.topLeft(), QSize(359, 188)); }}),
    [](const ::testing::TestParamInfo<StoredGeometryCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, AFileWithOnlyTheDelayKeepsTheDesignedBoundsAndGainsTheGeometryBehindIt) {
    // Starts with a foreign section and bare LF line ends, both of which must still be there after
    // the window saves.
    files.files[IniPath] = "[Other]\nkey=value\n[Setting]\nExitTime=7\n";
    auto form = createAndShow();
    EXPECT_EQ(run.exitTime(), 7);
    EXPECT_EQ(form->frameGeometry(), QRect(214, 171, 359, 188));
    form->close();
    const std::string& text = files.files[IniPath];
    // rfind() with position 0 can match only at the very start, so this checks that the text
    // begins with the original lines.
    EXPECT_EQ(text.rfind("[Other]\nkey=value\n[Setting]\nExitTime=7", 0), 0u) << text;
    EXPECT_LT(text.find("ExitTime=7"), text.find("Top=171"));
    EXPECT_LT(text.find("Top=171"), text.find("Left=214"));
    EXPECT_LT(text.find("Left=214"), text.find("Width=359"));
    EXPECT_LT(text.find("Width=359"), text.find("Height=188"));
}

// The interval is checked even when the timer is not armed, since it shows why: 0 for a delay that
// is not positive, the designed 5000 when a key was held.
struct AutoExitCase {
    const char* exitTime;  // as stored; nullptr: no file
    bool shift;
    bool control;
    bool armed;
    int intervalMs;
};

void PrintTo(const AutoExitCase& c, std::ostream* os) {
    *os << "ExitTime=" << (c.exitTime ? c.exitTime : "(none)") << (c.shift ? " shift" : "")
        << (c.control ? " ctrl" : "");
}

class AutoExitTest : public MainWindowTest, public ::testing::WithParamInterface<AutoExitCase> {};

TEST_P(AutoExitTest, IsArmedAtCreationOnlyForAPositiveDelayAndNoModifierHeld) {
    const AutoExitCase& c = GetParam();
    // Without a stored delay no file is created at all, so the default applies.
    if (c.exitTime) files.files[IniPath] = std::string("[Setting]\r\nExitTime=") + c.exitTime + "\r\n";
    keys.shift = c.shift;
    keys.control = c.control;

    auto form = create();

    EXPECT_EQ(form->ExitTimer->isActive(), c.armed);
    EXPECT_EQ(form->ExitTimer->interval(), c.intervalMs);
}

// A stored 12 gives 12 * 1000 = 12000 ms. 9999999 seconds would be 9999999000 ms, more than a
// 32-bit interval can hold, so the largest value, 2147483647, is expected. With Shift or Ctrl
// held, the stored 12 does not reach the timer.
INSTANTIATE_TEST_SUITE_P(Starts, AutoExitTest,
                         ::testing::Values(AutoExitCase{nullptr, false, false, true, 5000},
                                           AutoExitCase{"12", false, false, true, 12000},
                                           AutoExitCase{"0", false, false, false, 0},
                                           AutoExitCase{"-4", false, false, false, 0},
                                           AutoExitCase{"9999999", false, false, true, 2147483647},
                                           AutoExitCase{"12", true, false, false, 5000},
                                           AutoExitCase{"12", false, true, false, 5000}));

// A held key turns the automatic exit off for this run only; closing must write back the stored 12
// and not a disabled delay.
TEST_F(MainWindowTest, HeldShiftLeavesTheDelayAsStoredForTheNextStart) {
    files.files[IniPath] = "[Setting]\r\nExitTime=12\r\n";
    keys.shift = true;
    auto form = createAndShow();
    form->close();
    EXPECT_NE(files.files[IniPath].find("ExitTime=12\r\n"), std::string::npos);
}

TEST_F(MainWindowTest, TheCountdownClosesTheWindowAndSavesTheSettings) {
    files.files[IniPath] = "[Setting]\r\nExitTime=1\r\n";
    auto form = createAndShow();
    ASSERT_TRUE(form->ExitTimer->isActive());

    // The delay is one second; the ten-second limit leaves room for a slow machine and ends the
    // wait as soon as the window is hidden.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 10000));
    // Height is the last key written, so finding it shows that the geometry was saved in full.
    EXPECT_NE(files.files[IniPath].find("Height=188"), std::string::npos);
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(MainWindowTest, ARefusedWriteAtCloseIsReportedAndTheProgramStillEnds) {
    files.files[IniPath] = "[Setting]\r\nExitTime=5\r\n";
    // Makes the fake file system refuse the write at closing, while the settings can still be read
    // at the start.
    files.writesAllowed = 0;
    auto form = createAndShow();

    form->close();

    ASSERT_EQ(errorBoxes.size(), 1u);
    EXPECT_EQ(errorBoxes[0].title, test::MainCaption);
    // The message has to name the file, so that the user can tell which one could not be written.
    EXPECT_TRUE(errorBoxes[0].message.contains(QString::fromStdString(IniPath)))
        << errorBoxes[0].message.toStdString();
    EXPECT_FALSE(form->isVisible());
    // The refused write must leave the earlier content whole.
    EXPECT_EQ(files.files[IniPath], "[Setting]\r\nExitTime=5\r\n");
}

TEST_F(MainWindowTest, EnterClosesFromTheFocusedExitButtonButNotFromTheLog) {
    auto form = createAndShow();
    form->activateWindow();

    // Exit is the window's default button, yet Enter typed in the log must not trigger it.
    form->IEMemo->setFocus();
    QTest::keyClick(form->IEMemo, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());

    form->NixerButton->setFocus();
    QTest::keyClick(form->NixerButton, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible()) << "Enter on the Nixer button sweeps, it does not exit";
    EXPECT_EQ(form->statusText(), QStringLiteral("Internet Explorer Not Found."));

    // Moves the focus back to Exit, so that the same key now closes the window.
    form->ExitButton->setFocus();
    QTest::keyClick(form->ExitButton, Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace
}  // namespace nixer
