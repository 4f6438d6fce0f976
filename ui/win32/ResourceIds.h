#pragma once

// Resource and control identifiers shared by Nixer.rc and the window code. Plain #defines, since
// the resource compiler reads this file too. No control uses IDCANCEL (2), so Esc, which the
// dialog manager turns into IDCANCEL, does nothing unless a window says otherwise.

#define IDI_NIXER 1

#define IDD_NIXERFORM 100
#define IDC_IEMEMO 1001
#define IDC_NIXERBUTTON 1002
#define IDC_SETTINGBUTTON 1003
#define IDC_ABOUTBUTTON 1004
#define IDC_EXITBUTTON 1005
#define IDC_STATUSBAR 1006

#define IDD_SETTINGFORM 200
#define IDC_AUTOCLOSETIMELABEL 2001
#define IDC_AUTOCLOSECHECKBOX 2002
#define IDC_AUTOCLOSETIMEEDIT 2003
#define IDC_AUTOCLOSEUPDOWN 2004
#define IDC_SETTINGOKBUTTON 2005
#define IDC_SETTINGCANCELBUTTON 2006

#define IDD_ABOUTFORM 300
/* The About dialog's OK button is IDOK, so that Enter on it and Esc both reach it. */
#define IDC_PROGRAMICON 3002
#define IDC_PRODUCTNAME 3003
#define IDC_VERSION 3004
#define IDC_COPYRIGHT 3005
#define IDC_ABOUTLABEL 3006
#define IDC_MAILLABEL 3007
#define IDC_MAILADDRESSLABEL 3008
#define IDC_URLADDRESSLABEL 3009
