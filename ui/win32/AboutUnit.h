#pragma once

#include <windows.h>

#include "AboutDialog.h"
#include "AboutView.h"
#include "DesignFont.h"
#include "ModalDialog.h"
#include "NixerServices.h"
#include "ResourceIds.h"
#include "ToolTips.h"
#include "Win32Handles.h"

namespace nixer {

// The About dialog: the program's name, version, copyright, description and the maker's home
// page and mail address as links. Showing it switches the automatic exit off for the run.
// OK, Enter, Esc and Space end it with ModalResultOk; the close box and Alt+F4 with
// ModalResultCancel.
class TAboutForm : public ModalDialog, private AboutView {
public:
    TAboutForm(NixerServices& services, HWND owner);
    ~TAboutForm() override;

    // Components, named as the rest of the program knows them.
    HWND OKButton() const { return control(IDOK); }
    HWND ProgramIcon() const { return control(IDC_PROGRAMICON); }
    HWND ProductName() const { return control(IDC_PRODUCTNAME); }
    HWND Version() const { return control(IDC_VERSION); }
    HWND Copyright() const { return control(IDC_COPYRIGHT); }
    HWND AboutLabel() const { return control(IDC_ABOUTLABEL); }
    HWND MailLabel() const { return control(IDC_MAILLABEL); }
    HWND MailAddressLabel() const { return control(IDC_MAILADDRESSLABEL); }
    HWND URLAddressLabel() const { return control(IDC_URLADDRESSLABEL); }

    void FormCreate();
    void FormShow();
    void URLAddressLabelClick();
    void MailAddressLabelClick();
    void FormClose();

private:
    void initDialog() override;
    void layout(UINT dpi) override;
    void beforeShow() override;
    void afterShow() override;
    void closing() override;
    bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

    void setVersionText(const std::string& text) override;
    void setCopyrightText(const std::string& text) override;
    void focusOkButton() override;

    bool isLink(HWND window) const { return window == URLAddressLabel() || window == MailAddressLabel(); }
    // A label whose width follows its text, at the design's top-left corner and height 12.
    void placeTextWide(int id, int left, int top, const DesignFont& font, UINT dpi);
    // A centred label of fixed size, widened about its centre when its text would not fit.
    void placeCentred(int id, const RECT& designRect, const DesignFont& font, UINT dpi);
    void paintPanel(HDC dc) const;

    AboutDialog m_logic;
    DesignFont m_font;
    DesignFont m_productNameFont;
    DesignFont m_versionFont;
    DesignFont m_linkFont;
    OwnedIcon m_icon;
    ToolTips m_tips;
    bool m_focusOkOnShow = false;
};

extern TAboutForm* AboutForm;

}  // namespace nixer
