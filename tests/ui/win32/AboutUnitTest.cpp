/*
 * Drives the About dialog with window messages and checks its texts, fonts, links, ways of closing
 * and position. The dialog is modal: a click on the main form's About button, or a direct
 * showModal call, returns only once the dialog has ended. A test that opens it therefore first
 * hands onDialogShown a callback, which acts on the open dialog and has to close it, or the test
 * would not go on. What the links open is collected in the fake opener and compared after the
 * dialog is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "BuildTexts.h"
#include "Win32Forms.h"
#include "WindowDesign.h"

namespace nixer::test {
namespace {

class Win32AboutDialog : public testing::Test {
protected:
    void SetUp() override {
        // Written before the forms are created, so the countdown is already running when a test
        // starts.
        forms.setSettings("[Setting]\r\nExitTime=1\r\n");
        forms.create();
        forms.show();
    }

    Win32Forms forms;
};

TEST_F(Win32AboutDialog, ShowingItStopsTheCountdownForTheRestOfTheRun) {
    // Without a running countdown here, finding it stopped afterwards would prove nothing.
    ASSERT_TRUE(forms.main().exitTimerEnabled());
    forms.onDialogShown([&](HWND) { Click(forms.about().OKButton()); });
    Click(forms.main().AboutButton());
    EXPECT_FALSE(forms.main().exitTimerEnabled());
    // Well past the one second the countdown had, the program still runs.
    EXPECT_TRUE(forms.runFor(2500));
    EXPECT_TRUE(IsWindowVisible(forms.main().handle()));
    EXPECT_EQ(forms.files.attempts, 0);
}

TEST_F(Win32AboutDialog, ShowsTheVersionCopyrightAndAddressesWithTheFocusOnOk) {
    TAboutForm& about = forms.about();
    // The second round shows that OK gets the focus at each showing, not just the first time the
    // dialog appears.
    for (int showing = 0; showing < 2; ++showing) {
        forms.onDialogShown([&about](HWND) {
            EXPECT_EQ(GetFocus(), about.OKButton());
            Click(about.OKButton());
        });
        Click(forms.main().AboutButton());
    }
    // Closing hides the dialog but keeps its window, so the labels can still be read here.
    EXPECT_EQ(TextOf(about.Version()), "Version " NIXER_VERSION_TEXT);
    EXPECT_EQ(TextOf(about.ProductName()), Design::AboutWindow.at("ProductName").caption);
    EXPECT_EQ(TextOf(about.Copyright()), BuildTexts::Copyright);
    EXPECT_EQ(TextOf(about.AboutLabel()), BuildTexts::Description);
    EXPECT_EQ(TextOf(about.URLAddressLabel()), BuildTexts::HomePageAddress);
    EXPECT_EQ(TextOf(about.MailLabel()), Tr(Design::AboutWindow.at("MailLabel").caption));
    EXPECT_EQ(TextOf(about.MailAddressLabel()), BuildTexts::MailAddress);
    EXPECT_EQ(TextOf(about.handle()), Tr(Design::AboutWindow.caption));
}

// Four labels are clicked and two addresses expected: the clicks on MailLabel and Version must
// open nothing, and the mail address must arrive with its mailto: prefix.
TEST_F(Win32AboutDialog, TheLinksHandTheirAddressesToTheShell) {
    TAboutForm& about = forms.about();
    forms.onDialogShown([&about](HWND) {
        // A click on a label as the mouse gives it.
        for (HWND label :
             {about.URLAddressLabel(), about.MailAddressLabel(), about.MailLabel(), about.Version()}) {
            SendMessageW(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
            SendMessageW(label, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        }
        Click(about.OKButton());
    });
    Click(forms.main().AboutButton());
    EXPECT_EQ(forms.opener.opened,
              (std::vector<std::string>{BuildTexts::HomePageAddress,
                                        std::string("mailto:") + BuildTexts::MailAddress}));
}

// A control that was never given a font answers WM_GETFONT with null; GetObjectW then fills
// nothing and the zeroed structure comes back, with no underline and height 0.
LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// Plays the system's part without showing the dialog: it sends the form the messages that a static
// control sends before painting and that Windows sends when the mouse moves, then looks at what
// the form set.
TEST_F(Win32AboutDialog, TheLinksAreBlueUnderlinedWithAHandAndTheOtherLabelsPlain) {
    TAboutForm& about = forms.about();
    HDC dc = CreateCompatibleDC(nullptr);
    for (HWND label :
         {about.URLAddressLabel(), about.MailAddressLabel(), about.MailLabel(), about.Copyright()}) {
        const bool link = label == about.URLAddressLabel() || label == about.MailAddressLabel();
        // A colour no label uses, set anew for each one. Otherwise the blue left in the shared DC
        // by MailAddressLabel would still be there when the plain MailLabel is checked.
        SetTextColor(dc, RGB(1, 2, 3));
        SendMessageW(about.handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(label));
        EXPECT_EQ(GetTextColor(dc) == RGB(0, 0, 255), link) << TextOf(label);
        EXPECT_EQ(FontOf(label).lfUnderline != 0, link) << TextOf(label);
        // The cursor starts as an arrow for the same reason: a hand left from the label before
        // must not count.
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        SendMessageW(about.handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(label),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // Loading a system cursor gives the same shared handle each time, so comparing handles is
        // enough.
        EXPECT_EQ(GetCursor() == LoadCursorW(nullptr, IDC_HAND), link) << TextOf(label);
    }
    DeleteDC(dc);
    // A negative lfHeight asks for a character height, without the internal leading that a
    // positive cell height includes.
    EXPECT_EQ(FontOf(about.ProductName()).lfHeight, -21);
    EXPECT_EQ(FontOf(about.ProductName()).lfWeight, FW_BOLD);
    EXPECT_EQ(FontOf(about.Version()).lfHeight, -13);
    EXPECT_EQ(FontOf(about.Copyright()).lfHeight, -12);
}

// One way to end the dialog, with the value showModal must then return.
struct ClosingCase {
    const char* name;
    std::function<void(TAboutForm&)> close;
    int result;
    friend void PrintTo(const ClosingCase& row, std::ostream* out) { *out << row.name; }
};

class Win32AboutClosing : public Win32AboutDialog, public testing::WithParamInterface<ClosingCase> {};

TEST_P(Win32AboutClosing, EndsWithItsModalResult) {
    TAboutForm& about = forms.about();
    // The dialog is run directly rather than through the main form's button, because only
    // showModal hands back the result.
    forms.onDialogShown([&about](HWND) { GetParam().close(about); });
    EXPECT_EQ(about.showModal(), GetParam().result);
    EXPECT_FALSE(IsWindowVisible(about.handle()));
    EXPECT_TRUE(forms.pump()) << "the program goes on";
}

// Esc is expected to give 1 like the OK button; the close box alone gives 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32AboutClosing,
    testing::Values(
        ClosingCase{"okClick", [](TAboutForm& about) { Click(about.OKButton()); }, 1},
        ClosingCase{"enter", [](TAboutForm& about) { PressKey(about.handle(), about.OKButton(), VK_RETURN); },
                    1},
        ClosingCase{"esc", [](TAboutForm& about) { PressKey(about.handle(), about.OKButton(), VK_ESCAPE); },
                    1},
        ClosingCase{"space", [](TAboutForm& about) { PressKey(about.handle(), about.OKButton(), VK_SPACE); },
                    1},
        ClosingCase{"closeBox",
                    [](TAboutForm& about) { SendMessageW(about.handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }, 2}),
    [](const testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

TEST_F(Win32AboutDialog, FirstShowingIsCentredLaterOnesWhereItWasLeft) {
    TAboutForm& about = forms.about();
    RECT first{};
    forms.onDialogShown([&](HWND dialog) {
        first = OuterRect(dialog);
        // SWP_NOSIZE makes the two zeros for the size count for nothing; the dialog just moves to
        // 3, 5, which the second showing must find again.
        SetWindowPos(dialog, nullptr, 3, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        Click(about.OKButton());
    });
    Click(forms.main().AboutButton());
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(forms.main().handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const int width = first.right - first.left;
    // On a monitor from 0 to 1920 a dialog 320 wide starts at (1920 - 320) / 2 = 800. One 2000
    // wide would start at -40, so the maximum holds it to the left edge, 0.
    EXPECT_EQ(first.left, std::max(monitor.rcMonitor.left,
                                   (monitor.rcMonitor.left + monitor.rcMonitor.right - width) / 2));
    RECT second{};
    forms.onDialogShown([&](HWND dialog) {
        second = OuterRect(dialog);
        Click(about.OKButton());
    });
    Click(forms.main().AboutButton());
    EXPECT_EQ(second.left, 3);
    EXPECT_EQ(second.top, 5);
}

}  // namespace
}  // namespace nixer::test
