// The system's common dialogs (file open and save, colour, font, print) as
// dialog objects: the caller sets the m_ofn / m_cc / m_cf / m_pd record,
// DoModal shows the dialog, the getters read the answer.
#pragma once

#include "classlib/Dialog.h"
#include "classlib/Gdi.h"

#include <commdlg.h>

#include <vector>

class CCommonDialog : public CDialog {
public:
    explicit CCommonDialog(CWnd* parent) : CDialog(static_cast<UINT>(0), parent) {}
    // The system dialog (or the seam's answer when a test set one).
    virtual INT_PTR RunSystemDialog() = 0;
    INT_PTR DoModal() override;
    // The owner: the parent, else the main window.
    HWND OwnerWindow() const;
};

// Answers common dialogs instead of the system, for tests.
class GwCommonDialogSeam {
public:
    virtual ~GwCommonDialogSeam() = default;
    virtual INT_PTR Run(CCommonDialog* dialog) = 0;
};
GwCommonDialogSeam* GwSetCommonDialogSeam(GwCommonDialogSeam* seam);

class CFileDialog : public CCommonDialog {
public:
    // filter: "Name|*.ext;*.other|All Files (*.*)|*.*||".
    explicit CFileDialog(BOOL openFileDialog, LPCWSTR defaultExt = nullptr, LPCWSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                         CWnd* parent = nullptr);
    INT_PTR RunSystemDialog() override;

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    // Multiple selection.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;
    // Room for the selected names (multiple selection needs more).
    void SetFileBufferSize(size_t chars);

    OPENFILENAMEW m_ofn{};
    BOOL m_bOpenFileDialog;

private:
    std::vector<wchar_t> m_fileBuffer;
    wchar_t m_szFileTitle[MAX_PATH] = {};
    CString m_strFilter;
    CString m_strDefExt;
};

class CColorDialog : public CCommonDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR RunSystemDialog() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF color) { m_cc.rgbResult = color; }
    static COLORREF* GetSavedCustomColors();
    CHOOSECOLORW m_cc{};
};

class CFontDialog : public CCommonDialog {
public:
    explicit CFontDialog(const LOGFONTW* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* printer = nullptr, CWnd* parent = nullptr);
    INT_PTR RunSystemDialog() override;
    void GetCurrentFont(LPLOGFONTW font) const { *font = m_lf; }
    CString GetFaceName() const { return m_lf.lfFaceName; }
    int GetSize() const { return m_cf.iPointSize; }  // tenths of a point
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic; }
    BOOL IsUnderline() const { return m_lf.lfUnderline; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut; }
    CHOOSEFONTW m_cf{};
    LOGFONTW m_lf{};
};

class CPrintDialog : public CCommonDialog {
public:
    explicit CPrintDialog(BOOL printSetupOnly,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                        PD_NOSELECTION,
                          CWnd* parent = nullptr);
    INT_PTR RunSystemDialog() override;
    // The default printer, without showing anything.
    BOOL GetDefaults();
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
    LPDEVMODEW GetDevMode() const;
    int GetCopies() const;
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    PRINTDLGW m_pd{};

private:
    CString DevNamesPart(int which) const;
};
