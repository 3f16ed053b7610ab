// Data exchange between a dialog's controls and its members (DoDataExchange
// with DDX_ and DDV_ calls). Loading fills the controls; saving reads them
// back and validates: a failed check tells the user, puts the focus on the
// control and makes UpdateData return FALSE.
#pragma once

#include "classlib/String.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // The control of the current DDX call (DDV checks refer to it).
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Focus back to the last control, then CUserException.
    [[noreturn]] void Fail();
    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

// Controls attached to member objects (subclassed on the first load).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Text of edit boxes and other windows; numbers are parsed whole (leading
// and trailing blanks allowed) and must fit their type.
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
void DDX_Text(CDataExchange* dx, int id, DWORD& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, BYTE& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, float& value);

// Buttons: a check box's state (0, 1, 2); the index of the checked radio
// button of the group that starts at id (-1 for none; only radio buttons
// count).
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Radio(CDataExchange* dx, int id, int& value);

// List and combo boxes by index or by text.
void DDX_LBIndex(CDataExchange* dx, int id, int& index);
void DDX_LBString(CDataExchange* dx, int id, CString& value);
void DDX_LBStringExact(CDataExchange* dx, int id, CString& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value);

// Scroll bars, sliders and progress positions.
void DDX_Scroll(CDataExchange* dx, int id, int& value);
void DDX_Slider(CDataExchange* dx, int id, int& value);

// Validation of the value just exchanged.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MinMaxLong(CDataExchange* dx, long value, long minValue, long maxValue);
void DDV_MinMaxDWord(CDataExchange* dx, DWORD value, DWORD minValue, DWORD maxValue);
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double minValue, double maxValue);
void DDV_MinMaxByte(CDataExchange* dx, BYTE value, BYTE minValue, BYTE maxValue);
