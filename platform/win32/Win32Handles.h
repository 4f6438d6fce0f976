#pragma once

#include <windows.h>
// This needs windows.h first.
#include <objbase.h>

#include <utility>

namespace nixer {

// One handle of the system's, given back with `Release` exactly once: when the owner goes or is
// given another. Moved, never copied.
template <typename Handle, auto Release>
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(Handle handle) : m_handle(handle) {}
    ~OwnedHandle() { reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    Handle get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    void reset(Handle handle = nullptr) {
        if (m_handle) Release(m_handle);
        m_handle = handle;
    }

private:
    Handle m_handle = nullptr;
};

using OwnedIcon = OwnedHandle<HICON, DestroyIcon>;
using OwnedFont = OwnedHandle<HFONT, DeleteObject>;

// A window's device context (the screen's for no window), from GetDC, released to it at the end.
class WindowDc {
public:
    explicit WindowDc(HWND window) : m_window(window), m_dc(GetDC(window)) {}
    ~WindowDc() {
        if (m_dc) ReleaseDC(m_window, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HWND m_window;
    HDC m_dc;
};

// COM on this thread for as long as the object lives. A thread that already has COM keeps its own
// (this only counts one more use of it); one that cannot have it is left as it was.
class ComUse {
public:
    explicit ComUse(DWORD model) : m_result(CoInitializeEx(nullptr, model)) {}
    ~ComUse() {
        if (SUCCEEDED(m_result)) CoUninitialize();
    }
    ComUse(const ComUse&) = delete;
    ComUse& operator=(const ComUse&) = delete;

private:
    HRESULT m_result;
};

}  // namespace nixer
