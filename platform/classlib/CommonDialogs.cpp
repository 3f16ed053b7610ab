/*
 * Wraps the Windows file, colour, font and print dialogs. Constructors fill the API's record,
 * DoModal passes control to the class's RunSystemDialog, and the getters then read the record or
 * the buffers it points to. A seam, when set, takes the place of the system dialog for every class
 * here. The records hold raw pointers into members of the dialog object, so those members must
 * stay where they are while the record is in use.
 */
#include "classlib/CommonDialogs.h"

#include "classlib/WinApp.h"

namespace {
// Not owned: whoever sets the seam must keep it alive until it is replaced.
GwCommonDialogSeam* g_seam = nullptr;
}  // namespace

// Returns the previous seam so that the caller can put it back; null brings the system dialogs
// back.
GwCommonDialogSeam* GwSetCommonDialogSeam(GwCommonDialogSeam* seam)
{
    GwCommonDialogSeam* old = g_seam;
    g_seam = seam;
    return old;
}

HWND CCommonDialog::OwnerWindow() const
{
    // A parent whose window does not exist yet is passed over in favour of the safe owner.
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        return m_pParentWnd->m_hWnd;
    CWnd* owner = CWnd::GetSafeOwner(nullptr, nullptr);
    return owner ? owner->m_hWnd : nullptr;
}

INT_PTR CCommonDialog::DoModal()
{
    // The seam is asked before the application is touched, so modeless windows are not disabled in
    // that case.
    if (g_seam)
        return g_seam->Run(this);
    CWinApp* app = AfxGetApp();
    if (app)
        app->EnableModeless(FALSE);
    INT_PTR result = RunSystemDialog();
    if (app)
        app->EnableModeless(TRUE);
    return result;
}

// --- Files ------------------------------------------------------------------

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                         CWnd* parent)
    : CCommonDialog(parent), m_bOpenFileDialog(openFileDialog)
{
    m_fileBuffer.assign(MAX_PATH, 0);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.hInstance = AfxGetResourceHandle();
    if (defaultExt) {
        // The record stores just a pointer, so the dialog keeps its own copy of the extension.
        m_strDefExt = defaultExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (fileName)
        lstrcpynW(m_fileBuffer.data(), fileName, MAX_PATH);
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    if (filter) {
        // "|" separates the parts; the system wants NULs and a double NUL.
        m_strFilter = filter;
        // The filter needs a separator after its last part and one more to end the list: "A|*.a"
        // becomes "A|*.a||". One that already ends in "||" gets a third, which is harmless because
        // reading stops at the double NUL.
        if (m_strFilter.Right(1) != L"|")
            m_strFilter += L"|";
        m_strFilter += L"|";
    }
}

void CFileDialog::SetFileBufferSize(size_t chars)
{
    // Keeps the text up to the first NUL, so a preset name survives but a multiple selection
    // shrinks to its folder. Sizes below MAX_PATH are raised to it.
    std::wstring keep(m_fileBuffer.data());
    m_fileBuffer.assign(chars > MAX_PATH ? chars : MAX_PATH, 0);
    lstrcpynW(m_fileBuffer.data(), keep.c_str(), static_cast<int>(m_fileBuffer.size()));
    // assign may have moved the buffer, so the record is pointed at it again. Positions from
    // GetStartPosition are invalid from here on.
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
}

INT_PTR CFileDialog::RunSystemDialog()
{
    // The + 1 takes in the string's own NUL. The swap is done on a copy, so m_strFilter keeps its
    // bars for another DoModal.
    std::vector<wchar_t> filter(m_strFilter.GetString(), m_strFilter.GetString() + m_strFilter.GetLength() + 1);
    for (wchar_t& c : filter)
        if (c == L'|')
            c = 0;
    m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : filter.data();
    m_ofn.hwndOwner = OwnerWindow();
    m_ofn.lpstrFile = m_fileBuffer.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_fileBuffer.size());
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    // The filter vector dies with this call, so the pointer to it must not stay in the record.
    m_ofn.lpstrFilter = nullptr;
    // Zero from the API means cancelled or failed; both come back as IDCANCEL.
    return ok ? IDOK : IDCANCEL;
}

// For a multiple selection this is the first file. With folder "C:\d" and a.txt, nFileOffset is 5;
// index 4 holds a NUL when several files are selected and a backslash when there is one.
CString CFileDialog::GetPathName() const
{
    // With several files selected the buffer holds the folder first.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 &&
        m_fileBuffer[m_ofn.nFileOffset - 1] == 0) {
        POSITION pos = GetStartPosition();
        return pos ? GetNextPathName(pos) : CString();
    }
    return m_fileBuffer.data();
}

CString CFileDialog::GetFileName() const
{
    CString path = GetPathName();
    // Without a backslash ReverseFind gives -1, so Mid starts at 0 and the whole string is the
    // name.
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    // The last dot counts: "a.tar.gz" has extension "gz" and, in GetFileTitle, title "a.tar".
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    CString path = GetPathName();
    int slash = path.ReverseFind(L'\\');
    return slash < 0 ? CString() : path.Left(slash);
}

// A POSITION here is a pointer into m_fileBuffer; null means that the buffer is empty.
POSITION CFileDialog::GetStartPosition() const
{
    return m_fileBuffer[0] ? reinterpret_cast<POSITION>(const_cast<wchar_t*>(m_fileBuffer.data())) : nullptr;
}

// For "C:\d", NUL, "a.txt", NUL, "b.txt", NUL, NUL the first call returns C:\d\a.txt and moves
// position to b.txt. The second returns C:\d\b.txt and sets position to null, which ends the loop.
CString CFileDialog::GetNextPathName(POSITION& position) const
{
    const wchar_t* base = m_fileBuffer.data();
    auto* at = reinterpret_cast<const wchar_t*>(position);
    bool multi = (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0 && base[m_ofn.nFileOffset - 1] == 0;
    if (!multi) {
        position = nullptr;
        return base;
    }
    // Folder, NUL, then the names each with a NUL, then a final NUL.
    if (at == base)
        at = base + m_ofn.nFileOffset;
    CString path = CString(base) + L"\\" + at;
    // Steps over the name and its NUL; another NUL there is the end of the list.
    const wchar_t* next = at + lstrlenW(at) + 1;
    position = *next ? reinterpret_cast<POSITION>(const_cast<wchar_t*>(next)) : nullptr;
    return path;
}

// --- Colours ----------------------------------------------------------------

COLORREF* CColorDialog::GetSavedCustomColors()
{
    // One array serves all colour dialogs: ChooseColor writes the user's custom colours back into
    // it, so they last until the process ends.
    static COLORREF colors[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    };
    return colors;
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent)
{
    m_cc.lStructSize = sizeof m_cc;
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = flags;
    m_cc.rgbResult = initial;
    // Black is 0 and sets no flag, but the system dialog starts at black without CC_RGBINIT
    // anyway.
    if (initial)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::RunSystemDialog()
{
    m_cc.hwndOwner = OwnerWindow();
    return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

// --- Fonts ------------------------------------------------------------------

CFontDialog::CFontDialog(const LOGFONTW* initial, DWORD flags, CDC* printer, CWnd* parent) : CCommonDialog(parent)
{
    m_cf.lStructSize = sizeof m_cf;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = flags;
    if (initial) {
        m_lf = *initial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (printer) {
        // The attribute DC is preferred because it is the one that answers queries about the
        // device. The dialog borrows the DC and does not delete it.
        m_cf.hDC = printer->m_hAttribDC ? printer->m_hAttribDC : printer->m_hDC;
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::RunSystemDialog()
{
    m_cf.hwndOwner = OwnerWindow();
    m_cf.lpLogFont = &m_lf;
    return ::ChooseFontW(&m_cf) ? IDOK : IDCANCEL;
}

// --- Printing ---------------------------------------------------------------

CPrintDialog::CPrintDialog(BOOL printSetupOnly, DWORD flags, CWnd* parent) : CCommonDialog(parent)
{
    m_pd.lStructSize = sizeof m_pd;
    // Setup alone asks for no DC; otherwise PD_RETURNDC has the system leave a printer DC in
    // m_pd.hDC.
    m_pd.Flags = flags | (printSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::RunSystemDialog()
{
    m_pd.hwndOwner = OwnerWindow();
    return ::PrintDlgW(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults()
{
    // PrintDlgW also writes to Flags, so they are saved and restored to leave a later DoModal with
    // its own settings. PD_RETURNDEFAULT requires hDevMode and hDevNames to be null, so call this
    // before either is filled.
    DWORD flags = m_pd.Flags;
    m_pd.Flags |= PD_RETURNDEFAULT;
    m_pd.hwndOwner = nullptr;
    BOOL ok = ::PrintDlgW(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

HDC CPrintDialog::CreatePrinterDC()
{
    // The previous DC is deleted here, so a handle obtained earlier from GetPrinterDC is no longer
    // valid afterwards.
    if (m_pd.hDC)
        ::DeleteDC(m_pd.hDC);
    m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

CString CPrintDialog::DevNamesPart(int which) const
{
    if (!m_pd.hDevNames)
        return CString();
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(m_pd.hDevNames));
    if (!names)
        return CString();
    // 0 picks the device, 1 the driver and other values the output port. The offsets count
    // characters, not bytes, hence the cast to LPCWSTR before adding: an offset of 4 lies 8 bytes
    // in.
    WORD offset = which == 0 ? names->wDeviceOffset : which == 1 ? names->wDriverOffset : names->wOutputOffset;
    CString part = reinterpret_cast<LPCWSTR>(names) + offset;
    ::GlobalUnlock(m_pd.hDevNames);
    return part;
}

CString CPrintDialog::GetDeviceName() const { return DevNamesPart(0); }
CString CPrintDialog::GetDriverName() const { return DevNamesPart(1); }
CString CPrintDialog::GetPortName() const { return DevNamesPart(2); }

// A non-null result is locked memory; the caller must call GlobalUnlock on m_pd.hDevMode when
// done, as GetCopies does.
LPDEVMODEW CPrintDialog::GetDevMode() const
{
    return m_pd.hDevMode ? static_cast<LPDEVMODEW>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

int CPrintDialog::GetCopies() const
{
    // With this flag the count is read from the DEVMODE, or is 1 if there is none; otherwise
    // nCopies holds it.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        LPDEVMODEW mode = GetDevMode();
        int copies = mode ? mode->dmCopies : 1;
        if (mode)
            ::GlobalUnlock(m_pd.hDevMode);
        return copies;
    }
    return m_pd.nCopies;
}
