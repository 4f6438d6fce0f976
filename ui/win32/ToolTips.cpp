#include "ToolTips.h"

#include "CommonControls.h"
#include "Dpi.h"
#include "Utf8.h"

namespace nixer {

ToolTips::~ToolTips() {
    if (m_tips) DestroyWindow(m_tips);
}

void ToolTips::create(HWND owner) {
    m_owner = owner;
    m_tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    setDpi(WindowDpi(owner));
}

void ToolTips::add(HWND control, const std::string& hint) {
    if (!m_tips) return;
    std::wstring text = Utf8ToWide(hint);
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    // The tip follows the control wherever the layout puts it.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = m_owner;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = text.data();
    SendMessageW(m_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void ToolTips::setDpi(UINT dpi) {
    // A maximum width is what lets a tip break its text at CR LF.
    if (m_tips) SendMessageW(m_tips, TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(600, dpi));
}

}  // namespace nixer
