#include "officeui/controls/DARAButtonImageEditor.h"
#include "officeui/foundation/DARAGlobals.h"

#include "officeui/controls/DARAColorPickerDialog.h"
#include "officeui/controls/DARAControlMarks.h"
#include "officeui/foundation/DARADCPainter.h"

#include "classlib/DataExchange.h"

#include <algorithm>

namespace {
enum { kToolCount = 6 };
}  // namespace

BEGIN_MESSAGE_MAP(CDARAButtonImageEditor, CDARADialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_COMMAND_RANGE(IDC_TOOL_FILL, IDC_TOOL_ELLIPSE, OnToolClicked)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_BN_CLICKED(IDC_PALETTE, OnPaletteClicked)
    ON_BN_CLICKED(IDC_OTHER_COLORS, OnOtherColors)
    ON_COMMAND(ID_COPY_IMAGE, OnCopyImage)
    ON_COMMAND(ID_PASTE_IMAGE, OnPasteImage)
    ON_COMMAND(ID_CLEAR_IMAGE, OnClearImage)
END_MESSAGE_MAP()

CDARAButtonImageEditor::CDARAButtonImageEditor(CBitmap* pBitmap, CWnd* pParent, int bitsPerPixel)
    : CDARADialog(IDD, pParent), m_wndLargeDrawArea(this), m_pBitmap(pBitmap)
{
    BITMAP bm{};
    if (pBitmap && pBitmap->GetSafeHandle() && pBitmap->GetBitmap(&bm)) {
        m_nWidth = bm.bmWidth;
        m_nHeight = bm.bmHeight;
    }
    m_nBitsPerPixel = bitsPerPixel == -1 ? bm.bmBitsPixel : bitsPerPixel;
    m_bIsLocal = TRUE;
    EnableVisualManagerStyle(DARAGlobals().m_bDialogsUseVisualManager, TRUE);
}

CDARAButtonImageEditor::~CDARAButtonImageEditor() = default;

void CDARAButtonImageEditor::DoDataExchange(CDataExchange* pDX)
{
    CDARADialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PREVIEW, m_wndPreview);
    DDX_Control(pDX, IDC_TOOLS, m_wndTools);
    DDX_Control(pDX, IDC_PALETTE_FRAME, m_wndPaletteFrame);
    DDX_Control(pDX, IDC_AREA, m_wndLargeDrawArea);
}

BOOL CDARAButtonImageEditor::CopyPixels(CBitmap& from, CBitmap& to, int width, int height)
{
    CDC src, dst;
    if (!src.CreateCompatibleDC(nullptr) || !dst.CreateCompatibleDC(nullptr))
        return FALSE;
    CBitmap* oldSrc = src.SelectObject(&from);
    CBitmap* oldDst = dst.SelectObject(&to);
    const BOOL copied = oldSrc && oldDst && dst.BitBlt(0, 0, width, height, &src, 0, 0, SRCCOPY);
    if (oldSrc)
        src.SelectObject(oldSrc);
    if (oldDst)
        dst.SelectObject(oldDst);
    return copied;
}

BOOL CDARAButtonImageEditor::OnInitDialog()
{
    CDARADialog::OnInitDialog();
    DARAFollowMainWindowLayout(this);

    // The user draws on a copy, so that Cancel leaves the caller's bitmap
    // as it was.
    BOOL haveCopy = FALSE;
    if (m_pBitmap && m_nWidth > 0 && m_nHeight > 0) {
        LPVOID bits = nullptr;
        if (HBITMAP work = CDARADCPainter::Create32BitDib(CSize(m_nWidth, m_nHeight), &bits)) {
            m_bmpWork.Attach(work);
            haveCopy = CopyPixels(*m_pBitmap, m_bmpWork, m_nWidth, m_nHeight);
        }
    }
    m_wndLargeDrawArea.SetBitmap(haveCopy ? &m_bmpWork : nullptr);

    // The image at its real size under the preview's label, where no child
    // window covers it.
    CRect preview;
    m_wndPreview.GetWindowRect(&preview);
    ScreenToClient(&preview);
    m_rectPreviewImage = CRect(CPoint(preview.left + 3, preview.bottom + 5), CSize(m_nWidth, m_nHeight));
    m_wndLargeDrawArea.m_rectPreview = m_rectPreviewImage;

    CRect palette;
    m_wndPaletteFrame.GetWindowRect(&palette);
    ScreenToClient(&palette);
    palette.DeflateRect(4, 12, 4, 4);  // inside the frame, under its caption
    m_wndPalette.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, palette, this, IDC_PALETTE);
    m_wndPalette.SetColor(m_wndLargeDrawArea.GetPenColor());
    // An image of 256 colours or fewer keeps to the standard colours.
    if (m_nBitsPerPixel <= 8) {
        if (CWnd* other = GetDlgItem(IDC_OTHER_COLORS)) {
            other->ShowWindow(SW_HIDE);
            other->EnableWindow(FALSE);
        }
    }
    SetTool(CDARAImageEditArea::ToolPen);
    return TRUE;
}

void CDARAButtonImageEditor::SetTool(int tool)
{
    if (tool < 0 || tool >= kToolCount)
        return;
    m_wndLargeDrawArea.m_nTool = tool;
    if (!GetSafeHwnd())
        return;
    for (int other = 0; other < kToolCount; ++other)
        CheckDlgButton(static_cast<int>(ToolCommand(other)), other == tool ? BST_CHECKED : BST_UNCHECKED);
}

UINT CDARAButtonImageEditor::ToolCommand(int tool)
{
    static const UINT s_commands[kToolCount] = {IDC_TOOL_PEN,       IDC_TOOL_FILL,    IDC_TOOL_LINE,
                                                IDC_TOOL_RECTANGLE, IDC_TOOL_ELLIPSE, IDC_TOOL_PICKER};
    return tool >= 0 && tool < kToolCount ? s_commands[tool] : 0;
}

LRESULT CDARAButtonImageEditor::OnKickIdle(WPARAM, LPARAM)
{
    if (CWnd* paste = GetDlgItem(ID_PASTE_IMAGE))
        paste->EnableWindow(::IsClipboardFormatAvailable(CF_BITMAP));
    return 0;
}

BOOL CDARAButtonImageEditor::OnPickColor(COLORREF color)
{
    m_wndPalette.SetColor(color);
    m_wndLargeDrawArea.SetPenColor(color);
    SetTool(CDARAImageEditArea::ToolPen);
    return TRUE;
}

void CDARAButtonImageEditor::OnToolClicked(UINT nID)
{
    for (int tool = 0; tool < kToolCount; ++tool) {
        if (ToolCommand(tool) == nID)
            SetTool(tool);
    }
}

void CDARAButtonImageEditor::OnPaletteClicked()
{
    m_wndLargeDrawArea.SetPenColor(PenColorFor(m_wndPalette.GetColor()));
}

COLORREF CDARAButtonImageEditor::PenColorFor(COLORREF color)
{
    return color == kTransparentGrey ? ::GetSysColor(COLOR_BTNFACE) : color;
}

void CDARAButtonImageEditor::ReportFailure(UINT uiMessage)
{
    AfxMessageBox(uiMessage, MB_OK | MB_ICONEXCLAMATION);
}

void CDARAButtonImageEditor::RedrawImage()
{
    CRect frame = m_rectPreviewImage;
    frame.InflateRect(4, 4);
    InvalidateRect(&frame);
    if (m_wndLargeDrawArea.GetSafeHwnd())
        m_wndLargeDrawArea.Invalidate();
}

void CDARAButtonImageEditor::ClearImage()
{
    CDC dc;
    if (!m_bmpWork.GetSafeHandle() || !dc.CreateCompatibleDC(nullptr))
        return;
    CBitmap* old = dc.SelectObject(&m_bmpWork);
    dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, ::GetSysColor(COLOR_BTNFACE));
    dc.SelectObject(old);
    RedrawImage();
}

BOOL CDARAButtonImageEditor::CopyImage()
{
    if (!m_bmpWork.GetSafeHandle())
        return FALSE;
    CClientDC windowDC(this);
    HBITMAP copy = ::CreateCompatibleBitmap(windowDC.GetSafeHdc(), m_nWidth, m_nHeight);
    BOOL done = FALSE;
    if (copy) {
        CBitmap target;
        target.Attach(copy);
        done = CopyPixels(m_bmpWork, target, m_nWidth, m_nHeight);
        target.Detach();
    }
    if (done && ::OpenClipboard(m_hWnd)) {
        done = ::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, copy);
        ::CloseClipboard();
    } else {
        done = FALSE;
    }
    if (!done) {
        if (copy)
            ::DeleteObject(copy);  // the clipboard did not take it
        ReportFailure(IDS_COPY_FAILED);
    }
    return done;
}

BOOL CDARAButtonImageEditor::PasteImage()
{
    if (!m_bmpWork.GetSafeHandle())
        return FALSE;
    HBITMAP pasted = nullptr;
    if (::OpenClipboard(m_hWnd)) {
        // A copy: the clipboard keeps its own bitmap.
        if (HANDLE data = ::GetClipboardData(CF_BITMAP))
            pasted = static_cast<HBITMAP>(::CopyImage(data, IMAGE_BITMAP, 0, 0, 0));
        ::CloseClipboard();
    }
    BITMAP bm{};
    if (!pasted || !::GetObjectW(pasted, sizeof(bm), &bm)) {
        if (pasted)
            ::DeleteObject(pasted);
        ReportFailure(IDS_NO_PICTURE);
        return FALSE;
    }
    CDC src, dst;
    BOOL done = src.CreateCompatibleDC(nullptr) && dst.CreateCompatibleDC(nullptr);
    HGDIOBJ oldSrc = done ? ::SelectObject(src.GetSafeHdc(), pasted) : nullptr;
    CBitmap* oldDst = done ? dst.SelectObject(&m_bmpWork) : nullptr;
    done = done && oldSrc && oldDst;
    if (done) {
        dst.FillSolidRect(0, 0, m_nWidth, m_nHeight, ::GetSysColor(COLOR_BTNFACE));
        // Centred when smaller; a larger picture is clipped from its top-left.
        const int x = (std::max)(0, (m_nWidth - static_cast<int>(bm.bmWidth)) / 2);
        const int y = (std::max)(0, (m_nHeight - static_cast<int>(bm.bmHeight)) / 2);
        const int w = (std::min)(static_cast<int>(bm.bmWidth), m_nWidth - x);
        const int h = (std::min)(static_cast<int>(bm.bmHeight), m_nHeight - y);
        done = ::TransparentBlt(dst.GetSafeHdc(), x, y, w, h, src.GetSafeHdc(), 0, 0, w, h, kTransparentGrey);
    }
    if (oldSrc)
        ::SelectObject(src.GetSafeHdc(), oldSrc);
    if (oldDst)
        dst.SelectObject(oldDst);
    ::DeleteObject(pasted);
    if (!done) {
        ReportFailure(IDS_NO_PICTURE);
        return FALSE;
    }
    RedrawImage();
    return TRUE;
}

void CDARAButtonImageEditor::OnOtherColors()
{
    CDARAColorPickerDialog dialog(m_wndLargeDrawArea.GetPenColor(), this);
    if (dialog.DoModal() == IDOK)
        OnPickColor(dialog.GetColor());
}

void CDARAButtonImageEditor::OnPaint()
{
    CPaintDC dc(this);
    DrawPreview(dc);
}

LRESULT CDARAButtonImageEditor::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = Default();
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); dc && (lParam & PRF_CLIENT))
        DrawPreview(*dc);
    return result;
}

void CDARAButtonImageEditor::DrawPreview(CDC& dc)
{
    if (!m_bmpWork.GetSafeHandle())
        return;
    // The image sits raised on a face-coloured plate, in the bar colours
    // with the look's style.
    CDARAGlobals& g = DARAGlobals();
    const BOOL look = IsVisualManagerStyle();
    CRect frame = m_rectPreviewImage;
    frame.InflateRect(4, 4);
    dc.FillSolidRect(&frame, look ? g.m_clrBarFace : g.m_clrFace);
    dc.Draw3dRect(&frame, look ? g.m_clrBarHighlight : g.m_clrHighlight, look ? g.m_clrBarShadow : g.m_clrShadow);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(&m_bmpWork);
    dc.BitBlt(m_rectPreviewImage.left, m_rectPreviewImage.top, m_nWidth, m_nHeight, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

void CDARAButtonImageEditor::OnOK()
{
    if (m_pBitmap && m_bmpWork.GetSafeHandle() && !CopyPixels(m_bmpWork, *m_pBitmap, m_nWidth, m_nHeight))
        return;  // the caller's bitmap could not take the drawing: stay open
    CDARADialog::OnOK();
}
