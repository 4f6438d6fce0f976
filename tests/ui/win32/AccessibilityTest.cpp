/*
 * Checks what assistive software and keyboard users meet in the windows: the role, name, value,
 * state and default action of the controls, the COM identity of a link's object, the keys and
 * clicks that open a link, and the events a sweep raises. Expose gathers a control's properties
 * through IAccessible into a plain structure that the tests compare. Tests that need the About
 * dialog open run their steps through inAbout or an onDialogShown callback, since showing it
 * blocks until it ends. Actions may take effect through queued messages, so tests pump the queue
 * before judging the result.
 */
#include <gtest/gtest.h>
#include <windows.h>
// oleacc.h needs windows.h first.
#include <oleacc.h>
#include <servprov.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BuildTexts.h"
#include "TestLanguage.h"
#include "WideConversion.h"
#include "Win32Forms.h"
#include "Win32Handles.h"

namespace nixer::test {
namespace {

// What a screen reader reads of one control, through the system's accessibility interface.
struct Exposed {
    long role = 0;
    std::string name;
    std::optional<std::string> value;   // none where the control has no value
    std::optional<std::string> action;  // none where the control has no default action
    long state = 0;
};

// Takes over the string and frees it on all paths, null included. Just S_OK with a string counts
// as a value: S_FALSE, the usual answer for a property the object lacks, gives nullopt, while an
// empty but present string gives "".
std::optional<std::string> Take(HRESULT result, BSTR text) {
    std::optional<std::string> utf8;
    if (result == S_OK && text) utf8 = WideToUtf8(std::wstring(text, SysStringLen(text)));
    SysFreeString(text);
    return utf8;
}

// The child argument that IAccessible calls require; CHILDID_SELF asks about the object itself and
// not one of its parts.
VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// The control's client object, as a screen reader asks the window for it.
IAccessible* ObjectOf(HWND control) {
    IAccessible* object = nullptr;
    // The system gets the object by sending the window WM_GETOBJECT, so the form's own answer is
    // used where it gives one. The caller owns the reference returned and must release it.
    const HRESULT result = AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                      reinterpret_cast<void**>(&object));
    if (FAILED(result)) {
        ADD_FAILURE() << "no accessible object: " << std::hex << result;
        return nullptr;
    }
    return object;
}

// Reads the properties one by one and leaves a field at its default where the object refuses: role
// and state 0, name empty, value and action nullopt.
Exposed Expose(HWND control) {
    Exposed exposed;
    IAccessible* object = ObjectOf(control);
    if (!object) {
        ADD_FAILURE() << "no accessible object";
        return exposed;
    }
    VARIANT role;
    VariantInit(&role);
    // A role may also come as a string; anything but a number leaves role at 0.
    if (object->get_accRole(Self(), &role) == S_OK && role.vt == VT_I4) exposed.role = role.lVal;
    VARIANT state;
    VariantInit(&state);
    if (object->get_accState(Self(), &state) == S_OK && state.vt == VT_I4) exposed.state = state.lVal;
    BSTR text = nullptr;
    HRESULT result = object->get_accName(Self(), &text);
    exposed.name = Take(result, text).value_or("");
    // Take has freed the last string. A call that fails without touching its argument would
    // otherwise pass the old pointer on to be freed a second time.
    text = nullptr;
    result = object->get_accValue(Self(), &text);
    exposed.value = Take(result, text);
    text = nullptr;
    result = object->get_accDefaultAction(Self(), &text);
    exposed.action = Take(result, text);
    object->Release();
    return exposed;
}

// Shared by the suites below: forms created and shown, with ways to reach their controls by design
// name.
class Win32Accessibility : public testing::Test {
protected:
    void SetUp() override {
        // The automatic exit off, so nothing ends the program while a case runs.
        forms.setSettings("[Setting]\r\nExitTime=0\r\n");
        forms.create();
        forms.show();
    }

    HWND control(const Design::Window& window, std::string_view name) {
        // Gives null when the window has no control with that id.
        return GetDlgItem(handleOf(window), ControlId(window, name));
    }
    HWND handleOf(const Design::Window& window) {
        // Designs are told apart by address, so callers must pass the Design objects themselves; a
        // copy would be taken for the About window.
        if (&window == &Design::MainWindow) return forms.main().handle();
        if (&window == &Design::SettingWindow) return forms.setting().handle();
        return forms.about().handle();
    }

    // Runs the About dialog with `drive`, then closes it if `drive` left it open.
    void inAbout(const std::function<void(TAboutForm&)>& drive) {
        TAboutForm& about = forms.about();
        forms.onDialogShown([&](HWND) {
            // A failed ASSERT inside `drive` leaves `drive` alone, so the dialog is still closed
            // below and the test cannot hang.
            drive(about);
            if (about.isShowingModal()) Click(about.OKButton());
        });
        Click(forms.main().AboutButton());
    }

    // Declared before the forms so that it is built first and destroyed last: the forms live
    // wholly within the COM apartment.
    ComUse com{COINIT_APARTMENTTHREADED};
    Win32Forms forms;
};

// The rows fill the fields by position; an empty pair of braces for `action` means that it is not
// compared.
struct ExposedCase {
    const Design::Window* window;
    const char* control;
    long role;  // 0: the system's own role for the control, not set by the program
    const char* name;
    std::optional<std::string> action;  // checked where the program gives one
    const char* japanese = nullptr;     // the name in the Japanese run, where it differs
    friend void PrintTo(const ExposedCase& row, std::ostream* out) { *out << row.control; }
};

class Win32Exposed : public Win32Accessibility, public testing::WithParamInterface<ExposedCase> {};

TEST_P(Win32Exposed, RoleNameAndDefaultAction) {
    const ExposedCase& row = GetParam();
    // The dialogs are not opened for this: their windows exist from create() on, and a hidden
    // control can be asked too.
    const Exposed exposed = Expose(control(*row.window, row.control));
    if (row.role != 0) {
        EXPECT_EQ(exposed.role, row.role);
    }
    // Rows without a Japanese name expect the same text in both languages.
    EXPECT_EQ(exposed.name, InTestLanguage(row.name, row.japanese ? row.japanese : row.name));
    if (row.action) {
        EXPECT_EQ(exposed.action, row.action);
    }
}

const std::string Jump = "Jump";

// The delay's label and its edit expect the same name, since the edit has no caption of its own
// and is named by the label.
INSTANTIATE_TEST_SUITE_P(
    Controls, Win32Exposed,
    testing::Values(ExposedCase{&Design::MainWindow,
                                "IEMemo",
                                ROLE_SYSTEM_TEXT,
                                "List of the closed Internet Explorer windows",
                                {},
                                "閉じたInternet Explorerの一覧"},
                    ExposedCase{&Design::MainWindow, "NixerButton", 0, "Nixer", {}},
                    ExposedCase{&Design::MainWindow, "SettingButton", 0, "Setting...", {}},
                    ExposedCase{&Design::MainWindow, "AboutButton", 0, "About...", {}},
                    ExposedCase{&Design::MainWindow, "ExitButton", 0, "Exit", {}},
                    ExposedCase{&Design::MainWindow, "StatusBar", 0, "Status", {}, "状態"},
                    ExposedCase{&Design::SettingWindow,
                                "AutoCloseCheckBox",
                                0,
                                "Exit automatically after starting",
                                {},
                                "起動後、自動的に終了する"},
                    ExposedCase{&Design::SettingWindow,
                                "AutoCloseTimeLabel",
                                0,
                                "Time until the automatic exit",
                                {},
                                "自動終了するまでの時間"},
                    ExposedCase{&Design::SettingWindow,
                                "AutoCloseTimeEdit",
                                ROLE_SYSTEM_TEXT,
                                "Time until the automatic exit",
                                {},
                                "自動終了するまでの時間"},
                    ExposedCase{&Design::SettingWindow, "OkButton", 0, "Save", {}, "登 録"},
                    ExposedCase{&Design::SettingWindow, "CancelButton", 0, "Cancel", {}, "ｷｬﾝｾﾙ"},
                    ExposedCase{&Design::AboutWindow, "ProductName", 0, "Nixer", {}},
                    ExposedCase{&Design::AboutWindow, "Version", 0, "Version " NIXER_VERSION_TEXT, {}},
                    ExposedCase{&Design::AboutWindow, "OKButton", 0, "OK", {}},
                    ExposedCase{&Design::AboutWindow, "URLAddressLabel", ROLE_SYSTEM_LINK,
                                BuildTexts::HomePageAddress, Jump},
                    ExposedCase{&Design::AboutWindow, "MailLabel", 0, "Mail : ", {}},
                    ExposedCase{&Design::AboutWindow, "MailAddressLabel", ROLE_SYSTEM_LINK,
                                BuildTexts::MailAddress, Jump}),
    [](const testing::TestParamInfo<ExposedCase>& info) {
        // The window's name goes in front, so a control name used in two windows still gives two
        // distinct test names.
        return std::string(info.param.window->name) + "_" + info.param.control;
    });

// COM's rules for QueryInterface on the object a screen reader gets for a link: every interface
// it gives leads back to the same IUnknown and to every other it gives, and what it does not
// implement is refused rather than handed over from another object.
struct InterfaceCase {
    const char* name;
    IID iid;
    bool given;
    friend void PrintTo(const InterfaceCase& row, std::ostream* out) { *out << row.name; }
};

// Serves both as the list of test cases and as the inner loop of the test, so a new row is tried
// from both sides. Four of the six are given, and from each of those all six are asked for again.
const InterfaceCase Interfaces[] = {
    {"IUnknown", IID_IUnknown, true},
    {"IDispatch", IID_IDispatch, true},
    {"IAccessible", __uuidof(IAccessible), true},
    {"IOleWindow", __uuidof(IOleWindow), true},
    {"IServiceProvider", __uuidof(IServiceProvider), false},
    {"IEnumVARIANT", __uuidof(IEnumVARIANT), false},
};

// The interface `iid` of `object`, or nullptr with the refusal recorded in `result`.
IUnknown* Query(IUnknown* object, const IID& iid, HRESULT& result) {
    // Starts as a pointer that is not null, so a refusal that leaves it untouched is caught. After
    // success the caller owns a reference.
    void* out = reinterpret_cast<void*>(1);
    result = object->QueryInterface(iid, &out);
    if (FAILED(result)) {
        EXPECT_EQ(out, nullptr) << "a refusal must clear the pointer";
        return nullptr;
    }
    // Any COM interface begins with the methods of IUnknown, so the pointer can be used as one. It
    // still points to the interface asked for, which need not be the object's identity.
    return static_cast<IUnknown*>(out);
}

// COM promises an equal pointer for one object only when IUnknown is asked for, so other
// interfaces are compared by this. The result is for comparison alone: its reference is already
// given back, and it must not be released.
IUnknown* IdentityOf(IUnknown* object) {
    HRESULT result = S_OK;
    IUnknown* identity = Query(object, IID_IUnknown, result);
    if (identity) identity->Release();  // still held through `object`
    return identity;
}

class Win32Interfaces : public Win32Accessibility, public testing::WithParamInterface<InterfaceCase> {};

// Asks a link's object for the row's interface, then from that interface for all in the table,
// comparing identities at each step. `object` is held to the end, which keeps `identity` valid to
// compare with.
TEST_P(Win32Interfaces, QueryInterfaceKeepsTheObjectsIdentity) {
    HWND link = control(Design::AboutWindow, "URLAddressLabel");
    IAccessible* object = ObjectOf(link);
    ASSERT_NE(object, nullptr);
    IUnknown* identity = IdentityOf(object);
    const InterfaceCase& row = GetParam();
    HRESULT result = S_OK;
    IUnknown* asked = Query(object, row.iid, result);
    // The exact code matters: a different failure would not pass for a proper refusal.
    EXPECT_EQ(result, row.given ? S_OK : E_NOINTERFACE);
    if (asked) {
        EXPECT_EQ(IdentityOf(asked), identity);
        // Reflexive, symmetric and transitive: from this interface, every one given, each again
        // of the same object.
        for (const InterfaceCase& other : Interfaces) {
            HRESULT otherResult = S_OK;
            IUnknown* reached = Query(asked, other.iid, otherResult);
            EXPECT_EQ(reached != nullptr, other.given) << "asked for " << other.name;
            if (!reached) continue;
            EXPECT_EQ(IdentityOf(reached), identity) << other.name;
            reached->Release();
        }
        if (row.iid == __uuidof(IOleWindow)) {
            HWND window = nullptr;
            // The cast is sound only because `asked` was obtained with IOleWindow's id, as the
            // condition above makes sure.
            EXPECT_EQ(static_cast<IOleWindow*>(asked)->GetWindow(&window), S_OK);
            EXPECT_EQ(window, link);
        }
        // The link's own role, whichever interface the reader came by.
        IAccessible* again = nullptr;
        // Guards against an interface that leads to the system's standard object for the control,
        // whose role would not be that of a link.
        EXPECT_EQ(asked->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&again)), S_OK);
        if (again) {
            VARIANT role;
            VariantInit(&role);
            EXPECT_EQ(again->get_accRole(Self(), &role), S_OK);
            EXPECT_EQ(role.vt, VT_I4);
            EXPECT_EQ(role.lVal, ROLE_SYSTEM_LINK);
            again->Release();
        }
        asked->Release();
    }
    object->Release();
}

INSTANTIATE_TEST_SUITE_P(Link, Win32Interfaces, testing::ValuesIn(Interfaces),
                         [](const testing::TestParamInfo<InterfaceCase>& info) {
                             return std::string(info.param.name);
                         });

// The edit is read while its dialog is open and must give the 0 that SetUp wrote as ExitTime;
// Cancel then closes the dialog without saving.
TEST_F(Win32Accessibility, TheValuesAreTheDelayAndTheStatusText) {
    forms.onDialogShown([&](HWND) {
        EXPECT_EQ(Expose(forms.setting().AutoCloseTimeEdit()).value, std::optional<std::string>("0"));
        Click(forms.setting().CancelButton());
    });
    Click(forms.main().SettingButton());
    // With an empty status the comparison below could hold without the bar telling anything.
    ASSERT_FALSE(forms.main().statusText().empty());
    EXPECT_EQ(Expose(forms.main().StatusBar()).value, forms.main().statusText());
}

// Windows names a control without a caption from the label right before it among the window's
// children.
TEST_F(Win32Accessibility, TheDelayLabelStandsRightBeforeItsEdit) {
    TSettingForm& setting = forms.setting();
    // GW_HWNDPREV follows the order of the sibling windows, so a control put between these two
    // would take the label away from the edit.
    EXPECT_EQ(GetWindow(setting.AutoCloseTimeEdit(), GW_HWNDPREV), setting.AutoCloseTimeLabel());
}

TEST_F(Win32Accessibility, TheLinksAreFocusableLinkedAndTellTheirFocus) {
    inAbout([&](TAboutForm& about) {
        for (HWND link : {about.URLAddressLabel(), about.MailAddressLabel()}) {
            // The mask keeps the three states of interest and ignores others the system may add.
            // Neither link has the focus when it is read: OK has it at first, and the first link
            // when the second one's turn comes.
            EXPECT_EQ(
                Expose(link).state & (STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSED),
                STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED);
            PressKey(about.handle(), link, VK_SHIFT);  // the focus on it, nothing pressed
            EXPECT_EQ(GetFocus(), link);
            EXPECT_NE(Expose(link).state & STATE_SYSTEM_FOCUSED, 0);
        }
    });
}

// Runs the dialog's messages until `done` holds or a second has passed.
bool PumpUntil(HWND dialog, const std::function<bool()>& done) {
    // A steady clock, so that a change of the system time can neither cut the wait short nor
    // stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // The condition is tested before the deadline, so it gets a last chance after the final wait,
    // and one that already holds returns without pumping.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        PumpDialog(dialog);
        // Sleeps until a message arrives, 20 ms at most, so the loop doesn't spin and still
        // notices a change that comes without a message.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

TEST_F(Win32Accessibility, TheLinksDefaultActionOpensTheirAddresses) {
    inAbout([&](TAboutForm& about) {
        for (HWND link : {about.URLAddressLabel(), about.MailAddressLabel()}) {
            IAccessible* object = ObjectOf(link);
            ASSERT_NE(object, nullptr);
            // Success here only says that the action was accepted; the opening itself is awaited
            // below with the dialog's messages running.
            EXPECT_EQ(object->accDoDefaultAction(Self()), S_OK);
            object->Release();
        }
        EXPECT_TRUE(PumpUntil(about.handle(), [&] { return forms.opener.opened.size() == 2; }));
    });
    EXPECT_EQ(forms.opener.opened,
              (std::vector<std::string>{BuildTexts::HomePageAddress,
                                        std::string("mailto:") + BuildTexts::MailAddress}));
}

// Keyboard paths of the About dialog: what Tab reaches and what each key does there.
TEST_F(Win32Accessibility, TabReachesTheLinksAfterOk) {
    inAbout([&](TAboutForm& about) {
        ASSERT_EQ(GetFocus(), about.OKButton());
        std::vector<HWND> cycle;
        // Three presses make the full round, from OK over both links and back to OK, which also
        // shows that Tab stops at no other label.
        for (int press = 0; press < 3; ++press) {
            PressKey(about.handle(), GetFocus(), VK_TAB);
            cycle.push_back(GetFocus());
        }
        EXPECT_EQ(cycle,
                  (std::vector<HWND>{about.URLAddressLabel(), about.MailAddressLabel(), about.OKButton()}));
    });
    // Moving the focus across the links must not open them.
    EXPECT_TRUE(forms.opener.opened.empty());
}

// A key pressed on one link, with the whole list of addresses it must have opened and how the
// dialog must have ended.
struct LinkKeyCase {
    const char* name;
    const char* link;
    WPARAM key;
    std::vector<std::string> opened;
    bool ended;  // the dialog ended as by OK
    friend void PrintTo(const LinkKeyCase& row, std::ostream* out) { *out << row.name; }
};

class Win32LinkKeys : public Win32Accessibility, public testing::WithParamInterface<LinkKeyCase> {};

// Tells by the result who ended the dialog. Esc ends it itself and gives the OK result; after
// Enter, Space or a letter it is still open, so the posted close request ends it with Cancel.
TEST_P(Win32LinkKeys, OpenOrEndAsTheDesignSays) {
    const LinkKeyCase& row = GetParam();
    TAboutForm& about = forms.about();
    forms.onDialogShown([&](HWND) {
        PressKey(about.handle(), control(Design::AboutWindow, row.link), row.key);
        // Met only while the key has left the dialog open; otherwise the close request waits
        // unread and the dialog ends with the key's result.
        PostMessageW(about.handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    const int result = about.showModal();
    // Clears the queue, which still holds the close request when the key had already ended the
    // dialog.
    forms.pump();
    EXPECT_EQ(forms.opener.opened, row.opened);
    EXPECT_EQ(result, row.ended ? ModalDialog::ModalResultOk : ModalDialog::ModalResultCancel);
}

const std::string Home = BuildTexts::HomePageAddress;
const std::string Mail = std::string("mailto:") + BuildTexts::MailAddress;

// Enter on a link must open the address and not press the dialog's OK button, hence `ended` is
// false in those rows; the letter does neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, Win32LinkKeys,
    testing::Values(LinkKeyCase{"enterOnHomePage", "URLAddressLabel", VK_RETURN, {Home}, false},
                    LinkKeyCase{"spaceOnHomePage", "URLAddressLabel", VK_SPACE, {Home}, false},
                    LinkKeyCase{"enterOnMail", "MailAddressLabel", VK_RETURN, {Mail}, false},
                    LinkKeyCase{"spaceOnMail", "MailAddressLabel", VK_SPACE, {Mail}, false},
                    LinkKeyCase{"escOnHomePage", "URLAddressLabel", VK_ESCAPE, {}, true},
                    LinkKeyCase{"escOnMail", "MailAddressLabel", VK_ESCAPE, {}, true},
                    LinkKeyCase{"letterOnMail", "MailAddressLabel", 'A', {}, false}),
    [](const testing::TestParamInfo<LinkKeyCase>& info) { return std::string(info.param.name); });

// Held down, Enter repeats its key press; the link opens once, as for a single press.
TEST_F(Win32Accessibility, AHeldKeyOpensTheLinkOnce) {
    inAbout([&](TAboutForm& about) {
        HWND link = about.URLAddressLabel();
        // The keys are posted straight to the link below, so it is given the focus by hand, as it
        // would have it under a real key press.
        SetFocus(link);
        constexpr LPARAM Repeat = 1 << 30;  // the key was already down
        // Posted rather than sent, so the keys pass through the dialog's message handling when
        // PumpDialog runs. The low 1 is the repeat count, and bit 30 is clear because this is the
        // first press.
        PostMessageW(link, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(link, WM_KEYDOWN, VK_RETURN, Repeat | 1);
        PostMessageW(link, WM_KEYDOWN, VK_RETURN, Repeat | 1);
        // A release carries bit 31 for the key going up, bit 30 for having been down, and a count
        // of 1: 0x80000000 + 0x40000000 + 1 = 0xC0000001.
        PostMessageW(link, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
        PumpDialog(about.handle());
    });
    EXPECT_EQ(forms.opener.opened, std::vector<std::string>{Home});
}

// A series of mouse messages to the home page link, and whether it must open the address.
struct ClickCase {
    const char* name;
    std::function<void(HWND link)> mouse;
    bool opens;
    friend void PrintTo(const ClickCase& row, std::ostream* out) { *out << row.name; }
};

class Win32LinkClicks : public Win32Accessibility, public testing::WithParamInterface<ClickCase> {};

TEST_P(Win32LinkClicks, OpenOnReleaseInsideOnly) {
    inAbout([&](TAboutForm& about) {
        HWND focus = GetFocus();
        GetParam().mouse(about.URLAddressLabel());
        // Gives an opening that was only queued the chance to happen before the dialog closes.
        PumpDialog(about.handle());
        // A click opens the link and leaves the focus where it was.
        EXPECT_EQ(GetFocus(), focus);
    });
    EXPECT_EQ(forms.opener.opened,
              GetParam().opens ? std::vector<std::string>{Home} : std::vector<std::string>{});
}

// Presses the left button at a point inside the link.
void Down(HWND link) {
    SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
}
// Releases the button at a point counted from the link's own top left corner, so x = -5 lies to
// its left. The message still goes to the link, as it would under mouse capture.
void UpAt(HWND link, int x, int y) {
    SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Opening takes both halves inside the link: leaving it before the release calls the click off,
// and a release without a press on the link counts for nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Win32LinkClicks,
                         testing::Values(ClickCase{"downAlone", [](HWND link) { Down(link); }, false},
                                         ClickCase{"downAndUpInside",
                                                   [](HWND link) {
                                                       Down(link);
                                                       UpAt(link, 3, 3);
                                                   },
                                                   true},
                                         ClickCase{"downAndUpOutside",
                                                   [](HWND link) {
                                                       Down(link);
                                                       UpAt(link, -5, 3);
                                                   },
                                                   false},
                                         ClickCase{"upAlone", [](HWND link) { UpAt(link, 3, 3); }, false}),
                         [](const testing::TestParamInfo<ClickCase>& info) {
                             return std::string(info.param.name);
                         });

// What a screen reader hears of the status bar: a value change after every sweep, even one that
// sets the text it already had.
std::vector<std::pair<DWORD, HWND>> g_events;

// The hook hands its callback no context pointer, so events go to a global. An out-of-context hook
// calls back on the thread that set it, while that thread handles messages, so the list needs no
// lock. Events about parts of a control are dropped.
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT && child == CHILDID_SELF) g_events.emplace_back(event, window);
}

TEST_F(Win32Accessibility, EverySweepAnnouncesTheStatus) {
    // The hook takes a range of event ids, so types between the two ends arrive as well; `count`
    // sorts them out afterwards. Process id and thread 0 limit it to all threads of this program.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                         &RecordEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    // The list outlives a test, so events from an earlier run must not be counted.
    g_events.clear();
    HWND status = forms.main().StatusBar();
    auto count = [&](DWORD event) {
        int n = 0;
        // Other windows raise value changes too; only those of the status bar are added.
        for (const auto& [e, window] : g_events) n += e == event && window == status;
        return n;
    };
    // The counts run on over both sweeps: after the first each event must have come once, after
    // the second twice. The check is an EXPECT so that a failure still reaches the unhooking
    // below.
    for (int sweep = 1; sweep <= 2; ++sweep) {
        Click(forms.main().NixerButton());
        // Out-of-context events arrive through the message queue, some time after the click
        // returns, so they have to be pumped for.
        EXPECT_TRUE(PumpUntil(forms.main().handle(),
                              [&] {
                                  return count(EVENT_OBJECT_VALUECHANGE) == sweep &&
                                         count(EVENT_OBJECT_LIVEREGIONCHANGED) == sweep;
                              }))
            << "sweep " << sweep;
    }
    UnhookWinEvent(hook);
}

}  // namespace
}  // namespace nixer::test
