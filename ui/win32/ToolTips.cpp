#include "ToolTips.h"

#include "CommonControls.h"
#include "Dpi.h"
#include "WideConversion.h"

namespace nixer {

namespace {

RECT AreaIn(HWND owner, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace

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

    // A disabled control takes no mouse input; the window beneath it does. A second tool over the
    // control's area there shows the hint all the same, as it shows for an enabled control.
    m_areaControls.push_back(control);
    TOOLINFOW area{};
    area.cbSize = sizeof(area);
    area.uFlags = TTF_SUBCLASS;
    area.hwnd = m_owner;
    area.uId = m_areaControls.size();
    area.rect = AreaIn(m_owner, control);
    area.lpszText = text.data();
    SendMessageW(m_tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&area));
}

void ToolTips::followLayout() {
    for (std::size_t index = 0; index < m_areaControls.size(); ++index) {
        TOOLINFOW area{};
        area.cbSize = sizeof(area);
        area.hwnd = m_owner;
        area.uId = index + 1;
        area.rect = AreaIn(m_owner, m_areaControls[index]);
        SendMessageW(m_tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&area));
    }
}

void ToolTips::setDpi(UINT dpi) {
    // A maximum width is what lets a tip break its text at CR LF.
    if (m_tips) SendMessageW(m_tips, TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(600, dpi));
}

}  // namespace nixer
