/*
 * Checks the About dialog's texts, layout, fonts, focus, results and effect on the main form's
 * countdown, and the images of the program's icon. Dialog tests build a TAboutForm on the
 * fixture's run; those that need input first go through openAndActivate or exec, then send Qt key
 * or mouse events and look at result(), opener.opened and errorBoxes. OK and the closing keys must
 * give result 1 and closing the window 2, while -1 comes from a guard timer and means that nothing
 * else ended the dialog. Expected positions come from Design::AboutWindow, widened by font metrics
 * where the text needs more room.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "Catalogue.h"
#include "AboutUnit.h"
#include "AppIcon.h"
#include "BuildTexts.h"
#include "DesignWidgets.h"
#include "NixerError.h"
#include "NixerUnit.h"
#include "SettingUnit.h"
#include "UiFixture.h"

namespace nixer {
namespace {

using test::IniPath;

// An opener whose hand-over fails the loudest way it can.
class ThrowingOpener final : public AddressOpener {
public:
    int calls = 0;
    void open(const std::string&) override {
        // Counted before the throw, so a test can tell a hand-over that failed from one that was
        // not tried.
        ++calls;
        throw NixerError("no program registered for this address");
    }
};

class AboutFormTest : public test::FakeServicesTest {
protected:
    // Opens the dialog window-modally and waits until it has the keyboard focus.
    static void openAndActivate(TAboutForm& form) {
        // open() returns at once, unlike exec(), so the test itself can send the input. A failed
        // ASSERT in here leaves only this helper; the calling test runs on, already marked as
        // failed.
        form.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Keys are sent to QApplication::focusWidget(), which is null while no window of the
        // program is active.
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
};

QFont::Weight WeightOf(const QLabel* label) {
    return static_cast<QFont::Weight>(label->font().weight());
}

TEST_F(AboutFormTest, TextsAreAsDesignedAndFromTheBuild) {
    TAboutForm form(run);

    const Design::Window& design = Design::AboutWindow;
    EXPECT_EQ(form.windowTitle(), DesignText(Tr(design.caption)));
    // Expected as designed, without the Tr that the window's caption goes through.
    EXPECT_EQ(form.ProductName->text(), DesignText(design.at("ProductName").caption));
    EXPECT_EQ(form.Version->text(), test::AboutVersionCaption);
    EXPECT_EQ(form.Copyright->text(), QString::fromUtf8(BuildTexts::Copyright));
    EXPECT_EQ(form.AboutLabel->text(), QString::fromUtf8(BuildTexts::Description));
    EXPECT_EQ(form.URLAddressLabel->text(), QString::fromUtf8(BuildTexts::HomePageAddress));
    EXPECT_EQ(form.MailLabel->text(), DesignText(Tr(design.at("MailLabel").caption)));
    EXPECT_EQ(form.MailAddressLabel->text(), QString::fromUtf8(BuildTexts::MailAddress));
    // The label shows the bare address; the prefix is added only when the address is handed to the
    // opener, which LinkClickTest checks.
    EXPECT_FALSE(form.MailAddressLabel->text().startsWith(QStringLiteral("mailto:")));
    EXPECT_EQ(form.OKButton->text(), DesignText(Tr(design.at("OKButton").caption)));
    // The comparisons above would also hold if the build's texts were empty, so these two are
    // checked for content.
    EXPECT_FALSE(form.Copyright->text().isEmpty());
    EXPECT_FALSE(form.AboutLabel->text().isEmpty());
}

TEST_F(AboutFormTest, WindowIsAFixedSizeDialogWithACloseBoxOnly) {
    TAboutForm form(run);

    EXPECT_EQ(form.size(), QSize(273, 193));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form.minimumSize(), QSize(273, 193));
    EXPECT_EQ(form.maximumSize(), QSize(273, 193));
    const Qt::WindowFlags flags = form.windowFlags();
    // The window type is a value spread over the mask's bits, so it is compared as a whole; the
    // hints below are single bits.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    // This hint drops the title bar's default buttons, so the close button has to be asked for by
    // name.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
}

TEST_F(AboutFormTest, ControlsStandWhereDesigned) {
    TAboutForm form(run);
    struct Row {
        QWidget* control;
        QWidget* parent;
        QRect bounds;
    };
    // Geometry is relative to the parent widget, so the icon's designed rectangle counts from the
    // panel's corner, not the form's.
    const Row rows[] = {
        {form.Panel1, &form, DesignRect(Design::AboutWindow.at("Panel1").rect)},
        {form.OKButton, &form, DesignRect(Design::AboutWindow.at("OKButton").rect)},
        {form.ProgramIcon, form.Panel1, DesignRect(Design::AboutWindow.at("ProgramIcon").rect)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control->objectName().toStdString());
        EXPECT_EQ(row.control->parentWidget(), row.parent);
        EXPECT_EQ(row.control->geometry(), row.bounds);
    }
}

// A centred caption keeps the designed box unless the font in use sets it wider; then the box
// grows about the same centre to the caption's width.
TEST_F(AboutFormTest, CentredLabelsStandWhereDesigned) {
    TAboutForm form(run);
    struct Row {
        QLabel* label;
        QRect designed;
    };
    const Row rows[] = {
        {form.ProductName, DesignRect(Design::AboutWindow.at("ProductName").rect)},
        {form.Version, DesignRect(Design::AboutWindow.at("Version").rect)},
        {form.Copyright, DesignRect(Design::AboutWindow.at("Copyright").rect)},
        {form.AboutLabel, DesignRect(Design::AboutWindow.at("AboutLabel").rect)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label->objectName().toStdString());
        const int textWidth = row.label->fontMetrics().horizontalAdvance(row.label->text());
        const QRect bounds = row.label->geometry();
        EXPECT_EQ(row.label->parentWidget(), form.Panel1);
        EXPECT_EQ(row.label->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        EXPECT_EQ(bounds.top(), row.designed.top());
        // The top edge is fixed and the box may only grow downwards, for a font with taller lines.
        EXPECT_GE(bounds.height(), row.designed.height());
        EXPECT_EQ(bounds.width(), std::max(row.designed.width(), textWidth));
        // Compares twice the centre, which avoids halves. A box designed at 10 and 101 wide gives
        // 121; grown to 104 it can start at 8 or 9, giving 120 or 122. An odd growth cannot be
        // split evenly, hence the tolerance of 1.
        EXPECT_LE(
            std::abs(2 * bounds.left() + bounds.width() - 2 * row.designed.left() - row.designed.width()), 1);
    }
}

TEST_F(AboutFormTest, AutoSizedLabelsAreAsWideAsTheirText) {
    TAboutForm form(run);
    struct Row {
        QLabel* label;
        QPoint position;
    };
    // QRect::right() is the last pixel inside, so the first free one is right() + 1. A prefix at 8
    // that is 90 wide ends at 97 and pushes the address to 98, unless the design already puts it
    // further right.
    const Row rows[] = {
        {form.URLAddressLabel, DesignRect(Design::AboutWindow.at("URLAddressLabel").rect).topLeft()},
        {form.MailLabel, DesignRect(Design::AboutWindow.at("MailLabel").rect).topLeft()},
        // Moved right of its design only as far as the prefix's text reaches.
        {form.MailAddressLabel,
         {std::max(Design::AboutWindow.at("MailAddressLabel").rect.left,
                   form.MailLabel->geometry().right() + 1),
          Design::AboutWindow.at("MailAddressLabel").rect.top}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label->objectName().toStdString());
        EXPECT_EQ(row.label->parentWidget(), form.Panel1);
        EXPECT_EQ(row.label->pos(), row.position);
        EXPECT_GE(row.label->height(), 12);
        // Exactly the text's width, while a centred label keeps its designed width when the text
        // is narrower.
        EXPECT_EQ(row.label->width(), QFontMetrics(row.label->font()).horizontalAdvance(row.label->text()));
        // An empty text would pass the line above with 0 on both sides.
        EXPECT_GT(row.label->width(), 0);
    }
}

// With the substitute font the design's 12-pixel lines cut off descenders and the links'
// underline; every label must hold a whole line of its font.
TEST_F(AboutFormTest, EveryLabelShowsItsWholeText) {
    TAboutForm form(run);
    // Searches the panel instead of naming labels, so a label added later is covered too. The icon
    // is left out because it holds a picture, not text.
    for (QLabel* label : form.Panel1->findChildren<QLabel*>()) {
        if (label == form.ProgramIcon) continue;
        SCOPED_TRACE(label->objectName().toStdString());
        const QFontMetrics metrics(label->font());
        EXPECT_GE(label->height(), metrics.height());
        EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()));
        if (label->font().underline()) {
            // The underline's lower edge, counted from the top of the line, must lie inside the
            // label. With an ascent of 11, an underline position of 2 and a line width of 1 that
            // is 14, so the label needs at least 15.
            EXPECT_GT(label->height(), metrics.ascent() + metrics.underlinePos() + metrics.lineWidth());
        }
        // A label that grew to fit its text must still lie within the panel's frame.
        EXPECT_TRUE(form.Panel1->contentsRect().contains(label->geometry()));
    }
}

TEST_F(AboutFormTest, FontsAreAsDesigned) {
    TAboutForm form(run);
    struct Row {
        QLabel* label;
        int pixelSize;
        bool bold;
    };
    const Row rows[] = {
        {form.ProductName, 21, true},       {form.Version, 13, false},   {form.Copyright, 12, false},
        {form.AboutLabel, 12, false},       {form.MailLabel, 12, false}, {form.URLAddressLabel, 12, false},
        {form.MailAddressLabel, 12, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label->objectName().toStdString());
        EXPECT_EQ(row.label->font().pixelSize(), row.pixelSize);
        // Bold or anything heavier counts as bold; the other rows must stay below it.
        EXPECT_EQ(WeightOf(row.label) >= QFont::Bold, row.bold);
        EXPECT_EQ(row.label->font().family(), form.font().family());
    }
    EXPECT_EQ(form.font().pixelSize(), 12);
}

TEST_F(AboutFormTest, AddressLabelsLookLikeLinksWithHints) {
    TAboutForm form(run);
    struct Row {
        QLabel* label;
        const char* hint;
    };
    const Row rows[] = {
        {form.URLAddressLabel, Design::AboutWindow.at("URLAddressLabel").hint.data()},
        {form.MailAddressLabel, Design::AboutWindow.at("MailAddressLabel").hint.data()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hint);
        EXPECT_EQ(row.label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(row.label->font().underline());
        EXPECT_EQ(row.label->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(row.label->toolTip(), DesignText(Tr(row.hint)));
    }
    // The reverse check: a label that opens nothing must not look as if it did.
    for (QLabel* plain : {form.ProgramIcon, form.ProductName, form.Version, form.Copyright, form.AboutLabel,
                          form.MailLabel}) {
        SCOPED_TRACE(plain->objectName().toStdString());
        EXPECT_TRUE(plain->toolTip().isEmpty());
        EXPECT_FALSE(plain->font().underline());
        EXPECT_NE(plain->cursor().shape(), Qt::PointingHandCursor);
    }
    // Qt passes a tooltip request on to the parent when a widget has no tooltip, so a hint on the
    // form could appear over the plain labels.
    EXPECT_TRUE(form.toolTip().isEmpty());
}

TEST_F(AboutFormTest, ProgramIconShowsThe32PixelImageUnscaledFromTheTopLeft) {
    TAboutForm form(run);
    const QPixmap pixmap = form.ProgramIcon->pixmap();
    ASSERT_FALSE(pixmap.isNull());
    // size() counts device pixels, so this expects a screen with a density of 1; at 1.5 the same
    // image would measure 48.
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    EXPECT_FALSE(form.ProgramIcon->hasScaledContents());
    EXPECT_EQ(form.ProgramIcon->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

TEST(AppIconTest, HasAnImageForEverySizeADesktopAsksFor) {
    const QList<QSize> sizes = AppIcon().availableSizes();
    for (int size : {16, 20, 24, 32, 40, 48, 64, 128, 256}) {
        // Further sizes are allowed here, while the window icon's list below must match exactly,
        // order included.
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
}

// The window manager takes every size a window offers at once, each time the icon is set: only
// those of a title bar and a taskbar up to 200 %.
TEST(AppIconTest, WindowIconOffersOnlyTheSmallSizes) {
    const QList<QSize> expected = {{16, 16}, {20, 20}, {24, 24}, {32, 32}, {40, 40}, {48, 48}, {64, 64}};
    EXPECT_EQ(AppWindowIcon().availableSizes(), expected);
}

// Every size a window draws at any density is the build's own rendering of that size, pixel for
// pixel, never another size scaled.
TEST(AppIconTest, EachSizeIsItsOwnRendering) {
    struct Row {
        int logical;
        qreal ratio;
    };
    for (const Row& row :
         {Row{16, 1.0}, Row{16, 1.25}, Row{16, 1.5}, Row{16, 2.0}, Row{32, 1.0}, Row{32, 1.25}, Row{32, 1.5},
          Row{32, 2.0}, Row{64, 2.0}, Row{128, 1.0}, Row{128, 2.0}}) {
        // The device pixels to be drawn, which also pick the image file: 16 at 1.25 gives 20, 32
        // at 1.5 gives 48 and 128 at 2.0 gives 256.
        const int side = qRound(row.logical * row.ratio);
        SCOPED_TRACE(QStringLiteral("%1 px at %2").arg(row.logical).arg(row.ratio).toStdString());
        const QImage rendered(QStringLiteral(":/nixer/icons/nixer-%1.png").arg(side), "png");
        ASSERT_FALSE(rendered.isNull());
        QImage drawn = AppIcon().pixmap(QSize(row.logical, row.logical), row.ratio).toImage();
        EXPECT_EQ(drawn.devicePixelRatio(), row.ratio);
        // The ratio has been checked, so it is taken off and what remains to compare is size and
        // pixels.
        drawn.setDevicePixelRatio(1.0);
        EXPECT_EQ(drawn.size(), rendered.size());
        // Compared as a pixmap holds them: premultiplied.
        EXPECT_TRUE(drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                    rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
}

// Drawn from an image of the screen's own size, never a 32 px image stretched.
TEST(AppIconTest, AboutImageIsDrawnForTheScreensDensity) {
    for (qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QPixmap image = AppIconImage32(ratio);
        // At 1.5 the image has 48 by 48 pixels and, carrying that ratio, still takes up 32 by 32
        // on the form.
        EXPECT_EQ(image.size(), QSize(32, 32) * ratio);
        EXPECT_EQ(image.devicePixelRatio(), ratio);
    }
}

// OK first, then the two links, which Tab alone reaches; nothing else takes the focus.
TEST_F(AboutFormTest, OkAndThenTheLinksTakeTheFocus) {
    TAboutForm form(run);
    // Masked, because the button may take the focus by click as well; the links below must have
    // Tab focus and nothing more.
    EXPECT_EQ(form.OKButton->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_TRUE(form.OKButton->isDefault());
    for (QWidget* link : {form.URLAddressLabel, form.MailAddressLabel}) {
        EXPECT_EQ(link->focusPolicy(), Qt::TabFocus) << link->objectName().toStdString();
    }
    // Goes through every descendant, so a new control that accepts the focus fails here until it
    // is added to the exceptions.
    for (QWidget* other : form.findChildren<QWidget*>()) {
        if (other == form.OKButton || other == form.URLAddressLabel || other == form.MailAddressLabel)
            continue;
        SCOPED_TRACE(other->objectName().toStdString());
        EXPECT_EQ(other->focusPolicy(), Qt::NoFocus);
    }
    std::vector<QWidget*> tabOrder;
    // The focus chain is a ring that also holds widgets without focus. The walk starts after OK,
    // ends when it comes round to OK again and keeps only what Tab can stop at.
    for (QWidget* next = form.OKButton->nextInFocusChain(); next != form.OKButton;
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus) tabOrder.push_back(next);
    }
    EXPECT_EQ(tabOrder, (std::vector<QWidget*>{form.URLAddressLabel, form.MailAddressLabel}));
}

TEST_F(AboutFormTest, MailPrefixAndAddressDoNotOverlap) {
    TAboutForm form(run);
    EXPECT_LE(form.MailLabel->geometry().right(), form.MailAddressLabel->geometry().left() - 1);
    // A wide prefix may push the address to the right, but it may not start before 88, and its
    // line does not move.
    EXPECT_GE(form.MailAddressLabel->x(), 88);
    EXPECT_EQ(form.MailAddressLabel->y(), 120);
}

class ClosingKeyTest : public AboutFormTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(ClosingKeyTest, KeyOnTheOkButtonEndsTheDialogWithResultOne) {
    TAboutForm form(run);
    openAndActivate(form);
    // The key goes to whatever has the focus, so without this check a pass would not show that OK
    // handled it.
    ASSERT_EQ(QApplication::focusWidget(), form.OKButton);

    QTest::keyClick(QApplication::focusWidget(), GetParam());

    EXPECT_FALSE(form.isVisible());
    // QDialog's own answer to Esc is Rejected, which is 0; here Esc has to count the same as OK.
    EXPECT_EQ(form.result(), 1);
}

INSTANTIATE_TEST_SUITE_P(EnterEscSpace, ClosingKeyTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space),
                         [](const ::testing::TestParamInfo<Qt::Key>& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ. Return and Enter are separate keys and yield separate
                             // names.
                             return QKeySequence(info.param).toString().toStdString();
                         });

TEST_F(AboutFormTest, ClickingOkEndsTheDialogWithResultOne) {
    TAboutForm form(run);
    openAndActivate(form);
    QTest::mouseClick(form.OKButton, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), 1);
}

TEST_F(AboutFormTest, ClosingTheWindowEndsTheDialogWithResultTwo) {
    TAboutForm form(run);
    openAndActivate(form);
    // close() is true when the form accepted the close event. The result of 2 keeps this way out
    // apart from OK and the keys, which give 1.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), 2);
}

TEST_F(AboutFormTest, ExecReturnsTheResultOfTheKeyThatEndedIt) {
    TAboutForm form(run);
    // A guard ends a loop nobody answered, so the test fails instead of hanging.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &form, [&form] { form.done(-1); });
    guard.start(10000);
    // exec() blocks, so the key has to be queued beforehand; the timer fires once the dialog's own
    // event loop runs. If the window is not exposed, no key is sent and the guard ends the loop
    // with -1.
    QTimer::singleShot(0, &form, [&form] {
        if (QTest::qWaitForWindowExposed(&form)) QTest::keyClick(form.OKButton, Qt::Key_Escape);
    });
    EXPECT_EQ(form.exec(), 1);
}

TEST_F(AboutFormTest, SecondShowingKeepsTheVersionAndFocusesOk) {
    TAboutForm form(run);
    openAndActivate(form);
    QTest::keyClick(form.OKButton, Qt::Key_Return);
    ASSERT_FALSE(form.isVisible());

    // The same form is opened again, so a version text that was extended at each showing would be
    // caught here.
    openAndActivate(form);
    EXPECT_EQ(form.Version->text(), test::AboutVersionCaption);
    EXPECT_EQ(QApplication::focusWidget(), form.OKButton);
    form.close();
}

TEST_F(AboutFormTest, FirstShowingIsCentredOnTheScreen) {
    // As in the program: the shown main window's frame tells the dialog's before it has one.
    TNixerForm main(run);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    TAboutForm form(run, &main);
    openAndActivate(form);
    const QRect screen = form.screen()->geometry();
    const QRect outer = form.frameGeometry();
    // The centre is that of the outer frame on the whole screen, with the division rounding down:
    // a frame 281 wide on a screen of 1024 leaves 743 and starts at 371.
    EXPECT_EQ(outer.left(), screen.left() + (screen.width() - outer.width()) / 2);
    EXPECT_EQ(outer.top(), screen.top() + (screen.height() - outer.height()) / 2);
    form.close();
}

TEST_F(AboutFormTest, LaterShowingsAppearWhereItWasLastHidden) {
    TAboutForm form(run);
    openAndActivate(form);
    // Off the centre in both directions, so a second showing that centred the form again would be
    // noticed.
    const QPoint moved = form.pos() + QPoint(-40, 25);
    form.move(moved);
    // A window manager may carry out a move later, so the form is closed only after the new
    // position has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.pos() == moved; }));
    form.close();

    openAndActivate(form);
    EXPECT_EQ(form.pos(), moved);
    form.close();
}

TEST_F(AboutFormTest, ShowingWithoutAMainWindowIsHarmless) {
    // Built without a parent, so there is no main form whose countdown could be stopped.
    TAboutForm form(run);
    openAndActivate(form);
    EXPECT_EQ(QApplication::focusWidget(), form.OKButton);
    EXPECT_TRUE(errorBoxes.empty());
    form.close();
}

TEST_F(AboutFormTest, FirstShowingStopsTheCountdownForTheRestOfTheRun) {
    TNixerForm main(run);
    TAboutForm form(run, &main);
    // Without a running countdown at the start, the checks below would pass even if the dialog
    // stopped nothing.
    ASSERT_TRUE(main.ExitTimer->isActive());

    openAndActivate(form);
    EXPECT_FALSE(main.ExitTimer->isActive());
    form.close();
    EXPECT_FALSE(main.ExitTimer->isActive());

    // A second showing, ended by a key instead of by closing, must not start the countdown again
    // either.
    openAndActivate(form);
    QTest::keyClick(form.OKButton, Qt::Key_Escape);
    EXPECT_FALSE(main.ExitTimer->isActive());
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(AboutFormTest, ShowingWithTheCountdownAlreadyOffLeavesItOff) {
    // Set before the main form is built, since with Shift held the form comes up with its
    // countdown off.
    keys.shift = true;
    TNixerForm main(run);
    TAboutForm form(run, &main);
    ASSERT_FALSE(main.ExitTimer->isActive());

    openAndActivate(form);
    EXPECT_FALSE(main.ExitTimer->isActive());
    form.close();
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(AboutFormTest, ConfirmingTheSettingsAfterwardsDoesNotBringTheCountdownBack) {
    TNixerForm main(run);
    TAboutForm about(run, &main);
    TSettingForm settings(run, &main);
    openAndActivate(about);
    about.close();
    ASSERT_FALSE(main.ExitTimer->isActive());

    settings.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    settings.AutoCloseTimeEdit->setText(QStringLiteral("3"));
    QTest::mouseClick(settings.OkButton, Qt::LeftButton);

    EXPECT_FALSE(settings.isVisible());
    // The new time is stored in the run, yet the timer stays off: what About stopped outlasts a
    // confirmed settings dialog.
    EXPECT_EQ(run.exitTime(), 3);
    EXPECT_FALSE(main.ExitTimer->isActive());
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(AboutFormTest, AboutButtonShowsTheDialogModally) {
    TNixerForm main(run);
    TAboutForm form(run, &main);
    main.useDialogs(nullptr, &form);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &form, [&form] { form.done(-1); });
    guard.start(10000);
    bool wasModal = false;
    // Queued before the click, because the click below returns only after the dialog has ended.
    QTimer::singleShot(0, &form, [&] {
        if (!QTest::qWaitForWindowExposed(&form)) return;
        // isModal() tells only how the dialog is set up; activeModalWidget() shows that it is the
        // one blocking input now.
        wasModal = form.isModal() && QApplication::activeModalWidget() == &form;
        form.close();
    });

    main.AboutButton->click();

    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(form.isVisible());
    // 2 proves that the close above ended the dialog; the guard would have left -1.
    EXPECT_EQ(form.result(), 2);
    EXPECT_FALSE(main.ExitTimer->isActive());
}

struct LinkRow {
    const char* name;
    // A pointer to member, because the parameters are made before any form exists; each test
    // applies it to its own form.
    QLabel* TAboutForm::*label;
    const char* prefix;  // put before the text the label shows
    std::string expected;
};

// GoogleTest finds this overload by the argument's namespace and prints the row's name instead of
// its raw bytes.
void PrintTo(const LinkRow& row, std::ostream* out) {
    *out << row.name;
}

class LinkClickTest : public AboutFormTest, public ::testing::WithParamInterface<LinkRow> {};

TEST_P(LinkClickTest, ClickHandsTheAddressToTheOpener) {
    TAboutForm form(run);
    openAndActivate(form);

    QTest::mouseClick(form.*GetParam().label, Qt::LeftButton);

    // Compares the whole list, so one click must hand over one address, not two.
    EXPECT_EQ(opener.opened, std::vector<std::string>{GetParam().expected});
    // Ties the address to what the user sees: the mail link must open "mailto:" followed by the
    // text on its label.
    EXPECT_EQ(opener.opened.front(), GetParam().prefix + (form.*GetParam().label)->text().toStdString());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(errorBoxes.empty());
    form.close();
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkClickTest,
    ::testing::Values(LinkRow{"HomePage", &TAboutForm::URLAddressLabel, "", BuildTexts::HomePageAddress},
                      LinkRow{"Mail", &TAboutForm::MailAddressLabel,
                              "mailto:", std::string("mailto:") + BuildTexts::MailAddress}),
    [](const ::testing::TestParamInfo<LinkRow>& info) { return std::string(info.param.name); });

struct LinkKeyRow {
    const char* name;
    // One Tab reaches the home page link and two reach the mail link, the order that
    // OkAndThenTheLinksTakeTheFocus checks.
    int tabs;  // from OK
    Qt::Key key;
    std::string expected;
};

void PrintTo(const LinkKeyRow& row, std::ostream* out) {
    *out << row.name;
}

class LinkKeyTest : public AboutFormTest, public ::testing::WithParamInterface<LinkKeyRow> {};

TEST_P(LinkKeyTest, TabToALinkAndItsKeyOpensIt) {
    TAboutForm form(run);
    openAndActivate(form);
    // The focus widget is looked up again for each Tab, since the one before has moved it.
    for (int tab = 0; tab < GetParam().tabs; ++tab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    QTest::keyClick(QApplication::focusWidget(), GetParam().key);

    EXPECT_EQ(opener.opened, std::vector<std::string>{GetParam().expected});
    // OK is the default button, which Return in a dialog normally presses, so the link must use up
    // the key itself or the form would close.
    EXPECT_TRUE(form.isVisible());
    form.close();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, LinkKeyTest,
    ::testing::Values(
        LinkKeyRow{"HomePageEnter", 1, Qt::Key_Return, BuildTexts::HomePageAddress},
        LinkKeyRow{"HomePageSpace", 1, Qt::Key_Space, BuildTexts::HomePageAddress},
        LinkKeyRow{"MailEnter", 2, Qt::Key_Enter, std::string("mailto:") + BuildTexts::MailAddress},
        LinkKeyRow{"MailSpace", 2, Qt::Key_Space, std::string("mailto:") + BuildTexts::MailAddress}),
    [](const ::testing::TestParamInfo<LinkKeyRow>& info) { return std::string(info.param.name); });

TEST_F(AboutFormTest, EscOnALinkStillClosesWithResultOne) {
    TAboutForm form(run);
    openAndActivate(form);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Makes sure that the next key really starts from a link and not from OK.
    ASSERT_EQ(QApplication::focusWidget(), form.URLAddressLabel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), 1);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(AboutFormTest, ClickingAnythingElseOpensNothing) {
    TAboutForm form(run);
    openAndActivate(form);
    // The casts give the list one element type; the labels and the panel have different ones.
    for (QWidget* other : {static_cast<QWidget*>(form.ProgramIcon), static_cast<QWidget*>(form.ProductName),
                           static_cast<QWidget*>(form.Version), static_cast<QWidget*>(form.Copyright),
                           static_cast<QWidget*>(form.AboutLabel), static_cast<QWidget*>(form.MailLabel),
                           static_cast<QWidget*>(form.Panel1)}) {
        SCOPED_TRACE(other->objectName().toStdString());
        // Qt passes a mouse event that a widget ignores on to its parent, so this also shows that
        // neither the panel nor the form reacts.
        QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(2, 2));
    }
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(form.isVisible());
    form.close();
}

TEST_F(AboutFormTest, OtherMouseButtonsOnALinkOpenNothing) {
    TAboutForm form(run);
    openAndActivate(form);
    // Only the left button opens a link, so one link gets a right click and the other a middle
    // click.
    QTest::mouseClick(form.URLAddressLabel, Qt::RightButton);
    QTest::mouseClick(form.MailAddressLabel, Qt::MiddleButton);
    EXPECT_TRUE(opener.opened.empty());
    form.close();
}

TEST_F(AboutFormTest, FailingOpenerShowsNothingAndTheDialogStaysOpen) {
    ThrowingOpener failing;
    // The fixture's services with the opener exchanged. The run and the form use the throwing
    // opener, so it is declared first and destroyed last.
    NixerRun failingRun({windows, keys, files, failing, location, folders, notices});
    TAboutForm form(failingRun);
    openAndActivate(form);

    QTest::mouseClick(form.URLAddressLabel, Qt::LeftButton);
    QTest::mouseClick(form.MailAddressLabel, Qt::LeftButton);

    // Two calls show that the first failure did not keep the second link from trying.
    EXPECT_EQ(failing.calls, 2);
    EXPECT_TRUE(errorBoxes.empty());
    EXPECT_TRUE(form.isVisible());
    // A message box put up for the failure would be the active modal widget in the form's place.
    EXPECT_EQ(QApplication::activeModalWidget(), &form);
    form.close();
}

}  // namespace
}  // namespace nixer
