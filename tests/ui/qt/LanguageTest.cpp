/*
 * Checks that the texts of the three windows, and one of Qt's own, appear in the language the test
 * run was started in. A table pairs the English and Japanese wording of each text; the test builds
 * the windows, finds each row's widget by object name and compares what it shows with the wording
 * for the current language. One run covers one language, so both columns are checked only by
 * running the program once for each.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <string>

#include "AboutUnit.h"
#include "DesignWidgets.h"
#include "NixerUnit.h"
#include "SettingUnit.h"
#include "TestLanguage.h"
#include "UiFixture.h"

namespace nixer {
namespace {

enum class Shown { Title, Text, ToolTip, AccessibleName };

// `window` is matched against the main and settings windows' names, and any other value selects
// the about window. `control` is the object name of a widget inside it.
struct TextCase {
    const char* window;
    const char* control;  // empty: the window itself
    Shown what;
    const char* english;
    const char* japanese;  // the design's own bytes
};

// Every text of the windows that a language changes, as the user of each reads it.
const TextCase TextCases[] = {
    {"NixerForm", "IEMemo", Shown::ToolTip, "List of the closed Internet Explorer windows.",
     "閉じたInternet Explorerの一覧。"},
    {"NixerForm", "IEMemo", Shown::AccessibleName, "List of the closed Internet Explorer windows",
     "閉じたInternet Explorerの一覧"},
    {"NixerForm", "NixerButton", Shown::ToolTip, "Close all Internet Explorer windows again.",
     "再度、Internet Explorerを全て閉じる。"},
    {"NixerForm", "NixerButton", Shown::Text, "&Nixer", "&Nixer"},
    {"NixerForm", "SettingButton", Shown::ToolTip, "Settings", "環境設定"},
    {"NixerForm", "AboutButton", Shown::ToolTip, "Version Information", "ﾊﾞｰｼﾞｮﾝ情報"},
    {"NixerForm", "ExitButton", Shown::ToolTip,
     "Exit. Nixer also exits by itself once the set time has passed.",
     "終了。設定した時間を経過すると、自動的に終了します。"},
    {"NixerForm", "ExitButton", Shown::Text, "E&xit", "E&xit"},
    {"NixerForm", "StatusBar", Shown::AccessibleName, "Status", "状態"},
    {"SettingForm", "", Shown::Title, "Settings", "環境設定"},
    {"SettingForm", "AutoCloseCheckBox", Shown::Text, "Exit automatically after starting",
     "起動後、自動的に終了する"},
    {"SettingForm", "AutoCloseCheckBox", Shown::ToolTip,
     "When checked, Nixer exits by itself after it starts.",
     "チェックすると、起動後、自動的にNixerが終了します。"},
    {"SettingForm", "AutoCloseTimeLabel", Shown::Text, "Time until the automatic exit",
     "自動終了するまでの時間"},
    {"SettingForm", "AutoCloseTimeEdit", Shown::ToolTip,
     "Sets the time until the automatic exit, in seconds.\nSetting 0 seconds turns the automatic exit off.",
     "自動終了するまでの時間を秒の単位で設定します。\n0秒を設定すると、自動終了は無効となります。"},
    {"SettingForm", "OkButton", Shown::Text, "Save", "登 録"},
    {"SettingForm", "CancelButton", Shown::Text, "Cancel", "ｷｬﾝｾﾙ"},
    {"AboutForm", "", Shown::Title, "Version Information", "ﾊﾞｰｼﾞｮﾝ情報"},
    {"AboutForm", "OKButton", Shown::Text, "OK", "OK"},
    {"AboutForm", "MailLabel", Shown::Text, "Mail : ", "Mail : "},
    {"AboutForm", "URLAddressLabel", Shown::ToolTip, "Go to the home page", "ﾎｰﾑﾍﾟｰｼﾞへｼﾞｬﾝﾌﾟする"},
    {"AboutForm", "MailAddressLabel", Shown::ToolTip, "Send an e-mail", "ﾒｰﾙを送信する"},
};

class WindowTexts : public test::FakeServicesTest {
protected:
    // A held Shift keeps the main window's countdown off while the texts are read.
    void SetUp() override { keys.shift = true; }
};

// The text is read as a Qt property, so buttons, check boxes and labels need no casts of their
// own. A widget without that property gives an empty string.
QString ShownBy(QWidget* widget, Shown what) {
    switch (what) {
        case Shown::Title:
            return widget->windowTitle();
        case Shown::Text:
            return widget->property("text").toString();
        case Shown::ToolTip:
            return widget->toolTip();
        case Shown::AccessibleName:
            return widget->accessibleName();
    }
    return {};
}

// The locale variables CTest set choose the language; the Japanese run is the design's texts.
TEST_F(WindowTexts, AreInTheUsersLanguage) {
    // The windows are never shown, so their texts must be complete once they are constructed.
    TNixerForm main(run);
    TSettingForm setting(run);
    TAboutForm about(run);
    for (const TextCase& row : TextCases) {
        SCOPED_TRACE(std::string(row.window) + "." + row.control);
        QWidget* window = std::string_view(row.window) == "NixerForm"     ? static_cast<QWidget*>(&main)
                          : std::string_view(row.window) == "SettingForm" ? static_cast<QWidget*>(&setting)
                                                                          : static_cast<QWidget*>(&about);
        // An empty name starts with its terminating zero, which selects the window itself, as the
        // rows for titles need.
        QWidget* widget = *row.control ? window->findChild<QWidget*>(QString::fromUtf8(row.control)) : window;
        // A missing widget ends the test here, since the lines below use the pointer; a wrong text
        // is reported and the loop goes on to the next row.
        ASSERT_NE(widget, nullptr);
        const std::string_view expected = InTestLanguage(row.english, row.japanese);
        EXPECT_EQ(ShownBy(widget, row.what).toStdString(), expected);
    }
}

// Qt's own texts (here a line edit's menu) follow, from the translations Qt installs.
TEST(QtTexts, FollowTheUsersLanguage) {
    // translate() gives back the source text when it finds no translation, so getting "&Undo"
    // unchanged means that no translation was applied. Languages other than "ja" expect exactly
    // that.
    const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
    if (TestLanguage() == "ja")
        EXPECT_NE(undo, QStringLiteral("&Undo")) << "qtbase_ja.qm not loaded";
    else
        EXPECT_EQ(undo, QStringLiteral("&Undo"));
}

}  // namespace
}  // namespace nixer
