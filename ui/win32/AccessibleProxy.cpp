/*
 * Puts chosen accessible properties over the ones Windows reports for a control.
 * ExposeAccessible() subclasses the control and leaves the traits with the subclass; when a reader
 * sends WM_GETOBJECT, AnswerForAccessibility() wraps the system's object in a new Proxy and
 * returns it. The proxy answers from the traits where they are set and passes the other
 * IAccessible calls on. Subclass and proxies share the traits by shared_ptr, because a reader can
 * hold a proxy longer than the control lives.
 */
#include "AccessibleProxy.h"

// oleacc.h needs windows.h and the COM declarations first.
#include <oleacc.h>

#include <memory>
#include <utility>

#include "CommonControls.h"

namespace nixer {

namespace {

// The id and the procedure together identify the subclass, so removing it has to pass the same
// pair as setting it.
constexpr UINT_PTR SubclassId = 0x4143;  // "AC"

bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Copies by length, so the text may contain null characters, and an empty text gives an empty
// BSTR, not a null one. The caller owns the result and frees it with SysFreeString.
HRESULT Text(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The system's object for the control with the traits laid over it. A screen reader may keep it
// after the control is gone: the traits are then no longer asked, the system's object answers.
class Proxy final : public IAccessible, public IOleWindow {
public:
    // Takes over the caller's reference to `system` without an AddRef; the destructor releases it.
    Proxy(IAccessible* system, HWND control, std::shared_ptr<const AccessibleTraits> traits)
        : m_system(system), m_control(control), m_traits(std::move(traits)) {}

    // IUnknown. Only the proxy's own interfaces: handing out one of the system's object would
    // give the reader an object without the traits and another IUnknown, which COM forbids.
    // Without IEnumVARIANT a reader counts the children through IAccessible, as
    // AccessibleChildren does.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // Both bases derive from IUnknown, so the casts choose which one a caller gets. IUnknown
        // must come out as the same pointer at every request, since COM compares these pointers to
        // tell whether two interfaces belong to one object.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
        } else if (iid == __uuidof(IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because m_references is gone once the object has deleted
        // itself.
        const ULONG left = InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return m_system->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_system->GetTypeInfo(index, locale, info);
    }
    // The ids come from the system's object and are used on it again in Invoke, so these two calls
    // have to go to the same object.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_system->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return m_system->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    // IAccessible: the traits for the control itself, the system's object for everything else.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_system->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return m_system->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return m_system->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (const AccessibleTraits* traits = own(child); traits && !traits->name.empty())
            return Text(traits->name, name);
        return m_system->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        // The value is asked for at each call, so it follows the control, while name, role and
        // default action are fixed when the traits are made.
        if (const AccessibleTraits* traits = own(child); traits && traits->value)
            return Text(traits->value(m_control), value);
        return m_system->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return m_system->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // A role of 0 means that none was set, and the system's role stands.
        if (const AccessibleTraits* traits = own(child); traits && traits->role != 0) {
            if (!role) return E_POINTER;
            VariantInit(role);
            role->vt = VT_I4;
            role->lVal = traits->role;
            return S_OK;
        }
        return m_system->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The system's object fills in the state first, and the traits only add bits to it:
        // focusable (0x100000) with an added linked (0x400000) becomes 0x500000. A failed call or
        // a state that is not VT_I4 is returned untouched, as lVal would then mean nothing.
        const HRESULT result = m_system->get_accState(child, state);
        if (const AccessibleTraits* traits = own(child); traits && SUCCEEDED(result) && state->vt == VT_I4) {
            state->lVal |= traits->addedStates;
            // The system's object may not tell a control that takes the focus only as a link does.
            if (GetFocus() == m_control) state->lVal |= STATE_SYSTEM_FOCUSED;
        }
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return m_system->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return m_system->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_system->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return m_system->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_system->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (const AccessibleTraits* traits = own(child); traits && !traits->defaultAction.empty())
            return Text(traits->defaultAction, action);
        return m_system->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return m_system->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return m_system->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return m_system->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return m_system->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (const AccessibleTraits* traits = own(child); traits && traits->doDefaultAction) {
            // The action reports no outcome, so the reader is told S_OK whatever came of it.
            traits->doDefaultAction(m_control);
            return S_OK;
        }
        return m_system->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_system->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_system->put_accValue(child, value);
    }

    // IOleWindow: how WindowFromAccessibleObject finds the control.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = m_control;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

private:
    // Private, so that the object can only end through Release() and never on the stack or by an
    // outside delete.
    ~Proxy() { m_system->Release(); }

    // The traits when `child` is the control itself and the control still exists.
    const AccessibleTraits* own(const VARIANT& child) const {
        // A child element has a nonzero id and so gets null here, which sends the caller on to the
        // system's object.
        return IsSelf(child) && IsWindow(m_control) ? m_traits.get() : nullptr;
    }

    IAccessible* m_system;
    HWND m_control;
    std::shared_ptr<const AccessibleTraits> m_traits;
    // Starts at 1 for the creator, who has to call Release() when done with the proxy.
    LONG m_references = 1;
};

using TraitsHolder = std::shared_ptr<const AccessibleTraits>;

// The subclass procedure of an exposed control; `data` is the heap-allocated holder that
// ExposeAccessible() passed in. If no system object can be made, the request falls through to the
// default handling.
LRESULT CALLBACK AnswerForAccessibility(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data) {
    auto* traits = reinterpret_cast<TraitsHolder*>(data);
    // The identifiers by __uuidof: the import library of oleacc.dll offers IID_IAccessible as a
    // function, not as the GUID, and mingw's libuuid would link its whole table of them.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // The cast to LONG above matters in 64-bit builds: OBJID_CLIENT is -4, but lParam may
        // arrive as 0xFFFFFFFC without sign extension, and only the lower 32 bits compare equal in
        // both cases.
        IAccessible* system = nullptr;
        if (SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void**>(&system)))) {
            auto* proxy = new Proxy(system, control, *traits);
            const LRESULT result =
                LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(proxy));
            // Drops the creator's reference. LresultFromObject() holds its own for the reader when
            // it succeeds; when it fails, this release deletes the proxy and with it the system's
            // object.
            proxy->Release();
            return result;
        }
    }
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the holder can go now. Proxies still
        // held by a reader keep the traits alive through their own shared_ptr.
        RemoveWindowSubclass(control, &AnswerForAccessibility, SubclassId);
        delete traits;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

// Has to be called on the thread that owns the control, as SetWindowSubclass() does not work
// across threads. On success the subclass owns the holder until WM_NCDESTROY; on failure nobody
// else would free it, so it is deleted here and the control keeps the system's answers.
void ExposeAccessible(HWND control, AccessibleTraits traits) {
    auto* holder = new TraitsHolder(std::make_shared<const AccessibleTraits>(std::move(traits)));
    if (!SetWindowSubclass(control, &AnswerForAccessibility, SubclassId, reinterpret_cast<DWORD_PTR>(holder)))
        delete holder;
}

}  // namespace nixer
