/*
 * Runs a shared table of behaviour cases against the real Qt windows, with one test for each index
 * into the table. For a case, the driver stores the settings in fake services, builds the main
 * window and its two dialogs, and clicks the button of the dialog under test. That click blocks in
 * the dialog's modal loop, so the case's callbacks run from a timer inside it; a main window case
 * calls them directly. Observations combine the state of the widgets with what the fakes recorded.
 * run() has to come first, because it creates the windows that the other calls use.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <string>

#include "AboutUnit.h"
#include "BehaviourDriver.h"
#include "DesignWidgets.h"
#include "FakeServices.h"
#include "NixerUnit.h"
#include "SettingUnit.h"
#include "UpDown.h"

namespace nixer::test {
namespace {

using Behaviour::Act;

// The Qt windows, offscreen, driven as the platform delivers input: keys to the window, which
// hands them to its focused control; the mouse to the arrows.
class QtDriver final : public QObject, public BehaviourDriver {
public:
    // Error notices are collected rather than shown, so nothing waits for a user and observe() can
    // hand them to the case.
    QtDriver() {
        m_fakes.notices.onError = [this](const test::RecordingNotices::Error& error) {
            m_errorBoxes.emplace_back(error.title, error.message);
        };
    }
    // Both dialogs were given the main window at construction, so they go before it, and all three
    // go while the fakes they run on still exist.
    ~QtDriver() override {
        m_setting.reset();
        m_about.reset();
        m_main.reset();
    }

    // Returns false if the main window or the dialog does not become active in time, or if the
    // watchdog had to end the dialog. Otherwise `inside` and then `after` have run while the
    // windows still exist.
    bool run(const Behaviour::Given& given, std::string_view window, const std::function<void()>& inside,
             const std::function<void()>& after) override {
        // The settings and the Shift state must be in place before the main window is created,
        // because its creation decides whether the countdown is armed.
        m_fakes.files.files[IniPath] = InitialSettings(given);
        // A held Shift keeps the countdown off, so a case that is not about it cannot have its
        // window closed by the timer midway.
        m_fakes.keys.shift = !given.countdown;
        m_main = std::make_unique<TNixerForm>(m_fakes.run);
        m_about = std::make_unique<TAboutForm>(m_fakes.run, m_main.get());
        m_setting = std::make_unique<TSettingForm>(m_fakes.run, m_main.get());
        m_main->useDialogs(m_setting.get(), m_about.get());
        m_main->show();
        m_main->activateWindow();
        if (!QTest::qWaitForWindowActive(m_main.get())) return false;

        // Stays null for a case about the main window, which has no modal loop to enter.
        QDialog* dialog = nullptr;
        QPushButton* button = nullptr;
        if (window == Design::SettingWindow.name) {
            dialog = m_setting.get();
            button = m_main->SettingButton;
        } else if (window == Design::AboutWindow.name) {
            dialog = m_about.get();
            button = m_main->AboutButton;
        }
        // Any other dialog the act shows is noted and dismissed once its modal loop runs.
        for (QDialog* other :
             {static_cast<QDialog*>(m_setting.get()), static_cast<QDialog*>(m_about.get())}) {
            // The dialog under test is left out, or eventFilter() would reject it as soon as it
            // opened. For a main window case both dialogs are filtered.
            if (other != dialog) other->installEventFilter(this);
        }
        if (!dialog) {
            m_window = m_main.get();
            inside();
            after();
            return true;
        }

        m_window = dialog;
        bool reached = false;
        // Queued before the click, because click() does not return until the dialog has ended. The
        // references it captures stay valid, since run() is still on the stack while the modal
        // loop runs.
        QTimer::singleShot(0, dialog, [&] {
            // As the window manager activates a modal dialog on its showing.
            dialog->activateWindow();
            if (!QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }))
                return dialog->reject();
            reached = true;
            inside();
            after();
            // The act may already have closed the dialog. One still open is rejected here so that
            // the modal loop ends and click() returns.
            if (dialog->isVisible()) dialog->reject();
        });
        // A bound on the modal loop, so a dialog nothing ends fails the case instead of hanging it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, dialog, [dialog] { dialog->done(-1); });
        watchdog.start(30000);
        button->click();
        // A single-shot timer is inactive once it has fired, so a case that the watchdog ended
        // fails even if its callbacks were reached.
        return reached && watchdog.isActive();
    }

    void setEditText(const std::string& text) override {
        m_setting->AutoCloseTimeEdit->setText(QString::fromStdString(text));
    }

    // A name that matches no child leaves the focus where it was. The Tab reason makes a line edit
    // select its text, as it does when a user tabs into it.
    void focus(std::string_view control) override {
        if (auto* widget = m_window->findChild<QWidget*>(DesignText(control)))
            widget->setFocus(Qt::TabFocusReason);
    }

    void act(const Behaviour::Case& c) override {
        switch (c.act) {
            case Act::Escape:
                return key(Qt::Key_Escape);
            case Act::Enter:
                return key(Qt::Key_Return);
            case Act::Space:
                return key(Qt::Key_Space);
            case Act::Tab:
                return key(Qt::Key_Tab);
            case Act::BackTab:
                // Qt reports Shift+Tab as a key of its own, with the Shift modifier still set.
                return key(Qt::Key_Backtab, Qt::ShiftModifier);
            case Act::Alt:
                // Qt's letter keys are consecutive, so 'c' gives Key_A + 2, which is Key_C. The
                // letter has to be lower case.
                return key(static_cast<Qt::Key>(Qt::Key_A + (c.letter - 'a')), Qt::AltModifier);
            case Act::CloseRequest: {
                // The route a close request from the window manager takes (its close box, Alt+F4).
                QCloseEvent request;
                QApplication::sendEvent(m_window->windowHandle(), &request);
                return;
            }
            case Act::UpKey:
                return key(Qt::Key_Up);
            case Act::DownKey:
                return key(Qt::Key_Down);
            case Act::UpClick:
            case Act::DownClick:
                QTest::mouseClick(m_setting->AutoCloseUpDown, Qt::LeftButton, {},
                                  arrow(c.act == Act::UpClick));
                return;
            case Act::UpHeld:
            case Act::DownHeld:
                return hold(c);
            case Act::EnterHeld:
                return held(Qt::Key_Return, QStringLiteral("\r"));
            case Act::SpaceHeld:
                return held(Qt::Key_Space, QStringLiteral(" "));
            // Allows two seconds beyond the delay: an exit time of 3 waits at most (3 + 2) * 1000
            // = 5000 ms.
            case Act::Countdown:
                // Either way the case reads whether the program ended.
                static_cast<void>(
                    QTest::qWaitFor([&] { return !m_main->isVisible(); }, (c.given.exitTime + 2) * 1000));
                return;
        }
    }

    // Reads the state at the moment of the call. The result is filled in only for a dialog, and
    // the focus only when the focused widget lies inside the window under test.
    Observed observe() override {
        Observed o;
        o.open = m_window->isVisible();
        if (auto* dialog = qobject_cast<QDialog*>(m_window)) o.result = dialog->result();
        o.programEnded = !m_main->isVisible();
        if (QWidget* focus = QApplication::focusWidget(); focus && m_window->isAncestorOf(focus))
            o.focus = focus->objectName().toStdString();
        o.shown = m_shown;
        o.sweeps = m_fakes.windows.listings;
        o.opened = m_fakes.opener.opened;
        o.checked = m_setting->AutoCloseCheckBox->isChecked();
        o.editText = m_setting->AutoCloseTimeEdit->text().toStdString();
        o.exitTime = m_fakes.run.exitTime();
        o.settingsFile = m_fakes.files.files[IniPath];
        o.errorBoxes = m_errorBoxes;
        o.countdown = m_main->ExitTimer->isActive();
        return o;
    }

protected:
    // Show arrives before the dialog's modal loop has started, so the rejection is queued for that
    // loop. Returning false lets the dialog handle the event as usual. The cast holds because the
    // filter is installed on nothing but the two dialogs.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QDialog*>(watched);
            const Design::Window& design =
                dialog == m_setting.get() ? Design::SettingWindow : Design::AboutWindow;
            m_shown.emplace_back(design.name);
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return false;
    }

private:
    // Sent to the native window rather than to a widget, so that Qt itself finds the focused
    // control and handles shortcuts. Returning before a button is up again would let the case
    // observe a click that has not happened yet.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
        // A button's letter presses it the way Qt animates a click: down now, clicked a moment later.
        static_cast<void>(QTest::qWaitFor([this] {
            const QList<QAbstractButton*> buttons = m_window->findChildren<QAbstractButton*>();
            return std::none_of(buttons.begin(), buttons.end(),
                                [](QAbstractButton* b) { return b->isDown(); });
        }));
    }

    // Held down, a key's repeats come as Qt delivers them from X11 and Wayland alike: each a release
    // and a press, both marked as repeated, and then the key is let go.
    void held(Qt::Key key, const QString& text) {
        // With three repeats the window gets four presses and four releases, of which only the
        // first press and the last release are unmarked.
        QWindow* window = m_window->windowHandle();
        const auto send = [&](QEvent::Type type, bool repeated) {
            QKeyEvent event(type, key, Qt::NoModifier, text, repeated);
            QApplication::sendEvent(window, &event);
        };
        send(QEvent::KeyPress, false);
        for (int i = 0; i < RepeatsWhileHeld; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
        QCoreApplication::processEvents();
    }

    // Aims at the middle of the upper or lower half: in a control 20 pixels high, y is 5 for up
    // and 15 for down.
    QPoint arrow(bool up) const {
        const QRect r = m_setting->AutoCloseUpDown->rect();
        return QPoint(r.width() / 2, up ? r.height() / 4 : r.height() * 3 / 4);
    }

    // Held until the number reaches the end of the arrows' range, or for as long as that may take.
    void hold(const Behaviour::Case& c) {
        // The case must name a control that has arrows, as the result of the lookup is used
        // directly. A wait that runs out is not an error here; the case judges the number it then
        // reads.
        const bool up = c.act == Act::UpHeld;
        const Design::Range range = Behaviour::ArrowsOf(*c.window, c.control)->range;
        const QString end = QString::number(up ? range.maximum : range.minimum);
        QTest::mousePress(m_setting->AutoCloseUpDown, Qt::LeftButton, {}, arrow(up));
        static_cast<void>(
            QTest::qWaitFor([&] { return m_setting->AutoCloseTimeEdit->text() == end; }, 10000));
        QTest::mouseRelease(m_setting->AutoCloseUpDown, Qt::LeftButton, {}, arrow(up));
    }

    // Declared before the windows, so it is destroyed after them; they use its run.
    FakeServices m_fakes;
    std::unique_ptr<TNixerForm> m_main;
    std::unique_ptr<TAboutForm> m_about;
    std::unique_ptr<TSettingForm> m_setting;
    // Not owned: points to the main window or to the dialog under test, and is null until run()
    // has chosen one.
    QWidget* m_window = nullptr;
    std::vector<std::string> m_shown;
    std::vector<std::pair<std::string, std::string>> m_errorBoxes;
};

class QtBehaviour : public testing::TestWithParam<std::size_t> {};

TEST_P(QtBehaviour, AsTheTableSays) {
    // A fresh driver for each case, so no settings, recorded errors or shown dialogs carry over.
    QtDriver driver;
    RunCase(driver, Behaviour::Cases[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Cases, QtBehaviour, EveryCase(), CaseParamName);

}  // namespace
}  // namespace nixer::test
