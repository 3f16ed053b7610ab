/*
 * Runs a dialog for drawing a small button image, with a tool palette, a colour bar, a large
 * drawing area and a preview at real size. Drawing, clearing and pasting change a 32-bit working
 * copy, and OnOK copies it back to the caller's bitmap. The current tool is kept in the drawing
 * area; SetTool changes it, and the palette reads it back through the command update handlers.
 * OnInitDialog must make the working copy before the drawing area can use it, and the placeholder
 * controls give the other parts their positions.
 */
#include "officeui/controls/DARAButtonImageEditor.h"
#include "officeui/foundation/DARAGlobals.h"

#include "officeui/controls/DARAEdit.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/controls/DARAControlMarks.h"
#include "officeui/foundation/DARADCPainter.h"

#include "classlib/DataExchange.h"

#include <algorithm>

namespace {
// Bounds the tool numbers in SetTool and the size of the table in ToolCommand; a new tool needs
// both this count and a table entry.
enum { kToolCount = 6 };
}  // namespace

// The height of one row, including the extra space that the visual manager asks for when the
// palette uses it.
int CDARAImageToolPalette::GetRowHeight() const
{
    CSize extra(0, 0);
    if (UsesButtonExtraSize())
        CDARAVisualManager::GetInstance()->GetButtonExtraSize(&extra);
    return GetButtonSize().cy + extra.cy;
}

// The tool commands are handled as one range, so the ids of all tools must lie between
// IDC_TOOL_FILL and IDC_TOOL_ELLIPSE. An id in the range that belongs to no tool is ignored by
// OnToolClicked.
BEGIN_MESSAGE_MAP(CDARAButtonImageEditor, CDARADialog)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_COMMAND_RANGE(IDC_TOOL_FILL, IDC_TOOL_ELLIPSE, OnToolClicked)
    ON_UPDATE_COMMAND_UI_RANGE(IDC_TOOL_FILL, IDC_TOOL_ELLIPSE, OnUpdateTool)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_COMMAND(IDC_COLORS, OnColor)
    ON_COMMAND(ID_COPY_IMAGE, OnCopyImage)
    ON_COMMAND(ID_PASTE_IMAGE, OnPasteImage)
    ON_UPDATE_COMMAND_UI(ID_PASTE_IMAGE, OnUpdatePasteImage)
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
    // -1 means the depth of the bitmap itself. Without a readable bitmap that is 0, which makes
    // CreateColorBar choose the 16-colour palette.
    m_nBitsPerPixel = bitsPerPixel == -1 ? bm.bmBitsPixel : bitsPerPixel;
    m_bIsLocal = TRUE;
    EnableVisualManagerStyle(DARAGlobals().m_bDialogsUseVisualManager, TRUE);
}

CDARAButtonImageEditor::~CDARAButtonImageEditor() = default;

void CDARAButtonImageEditor::DoDataExchange(CDataExchange* pDX)
{
    CDARADialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COLORS, m_wndColorBarHolder);
    DDX_Control(pDX, IDC_TOOLS, m_wndPaletteHolder);
    DDX_Control(pDX, IDC_PREVIEW, m_wndPreviewHolder);
    DDX_Control(pDX, IDC_AREA, m_wndLargeDrawArea);
}

// Copies the top-left part of one bitmap to another of at least that size. Neither may be selected
// into another DC at the time, because a bitmap can be in only one; the selection then fails and
// FALSE is returned.
BOOL CDARAButtonImageEditor::CopyPixels(CBitmap& from, CBitmap& to, int width, int height)
{
    CDC src, dst;
    if (!src.CreateCompatibleDC(nullptr) || !dst.CreateCompatibleDC(nullptr))
        return FALSE;
    CBitmap* oldSrc = src.SelectObject(&from);
    CBitmap* oldDst = dst.SelectObject(&to);
    const BOOL copied = oldSrc && oldDst && dst.BitBlt(0, 0, width, height, &src, 0, 0, SRCCOPY);
    // Each bitmap is selected out again even after a failure, so that it can be used or deleted
    // afterwards.
    if (oldSrc)
        src.SelectObject(oldSrc);
    if (oldDst)
        dst.SelectObject(oldDst);
    return copied;
}

BOOL CDARAButtonImageEditor::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the placeholder controls that the code
    // below measures.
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
    // Without a usable copy the drawing area gets no bitmap at all.
    m_wndLargeDrawArea.SetBitmap(haveCopy ? &m_bmpWork : nullptr);

    CreateToolPalette();
    CreateColorBar();

    // The image at its real size, centred in its placeholder.
    CRect preview;
    m_wndPreviewHolder.GetClientRect(&preview);
    m_wndPreviewHolder.MapWindowPoints(this, &preview);
    // With a placeholder from 10 to 110 and an image 16 wide, the left edge is (10 + 110 - 16) / 2
    // = 52.
    m_rectPreviewImage = CRect(CPoint((preview.left + preview.right - m_nWidth) / 2,
                                      (preview.top + preview.bottom - m_nHeight) / 2),
                               CSize(m_nWidth, m_nHeight));
    m_rectPreviewFrame = m_rectPreviewImage;
    // Leaves a rim of 4 pixels for the plate that DrawPreview paints, and it is this larger area
    // that RedrawImage invalidates.
    m_rectPreviewFrame.InflateRect(4, 4);
    m_wndLargeDrawArea.m_rectPreview = m_rectPreviewImage;

    m_wndLargeDrawArea.ModifyStyle(WS_TABSTOP, 0);
    return TRUE;
}

// Creates the palette inside its placeholder, wraps it into rows and then fits the placeholder to
// the resulting height. If creation fails, the dialog goes on without a palette, which is why
// other methods test its window handle.
void CDARAButtonImageEditor::CreateToolPalette()
{
    CRect rect;
    m_wndPaletteHolder.GetClientRect(&rect);
    m_wndPaletteHolder.MapWindowPoints(this, &rect);
    rect.DeflateRect(2, 2);
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM | CBRS_GRIPPER | CBRS_HIDE_INPLACE;
    if (!m_wndToolPalette.Create(this, style, kToolPaletteId))
        return;
    m_wndToolPalette.SetOwner(this);
    // A control of the dialog: its commands are the dialog's, not a frame's.
    m_wndToolPalette.RouteCommandsToFrame(FALSE);
    m_wndToolPalette.LoadToolBar(kToolImages, 0, 0, TRUE, 0, 0, DARAAllowsHighColorImages() ? kToolHotImages : 0);
    m_wndToolPalette.SetBarStyle((m_wndToolPalette.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY) &
                                 ~(CBRS_GRIPPER | CBRS_BORDER_ANY));
    m_wndToolPalette.SetBorders(10, 5, 10, 5);

    // Three tools a row.
    int buttonWidth = m_wndToolPalette.GetButtonSize().cx;
    // The wrap width must count the buttons as wide as they are drawn, or fewer than three would
    // fit in a row.
    if (m_wndToolPalette.AllowsButtonExtraSize()) {
        CSize extra(0, 0);
        CDARAVisualManager::GetInstance()->GetButtonExtraSize(&extra);
        buttonWidth += extra.cx;
    }
    m_wndToolPalette.WrapToolBar(3 * buttonWidth, 32767);
    const CSize size = m_wndToolPalette.CalcSize(FALSE);
    m_wndToolPalette.SetWindowPos(&CWnd::wndTop, rect.left, rect.top, rect.Width(), size.cy + 10, SWP_NOACTIVATE);

    CRect holder;
    m_wndPaletteHolder.GetWindowRect(&holder);
    ScreenToClient(&holder);
    if (holder.Height() < size.cy + 10)
        m_wndPaletteHolder.SetWindowPos(nullptr, 0, 0, holder.Width(), size.cy + 17,
                                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CDARAGlobals& g = DARAGlobals();
    if (!(g.m_bScaleImages && g.m_dblScale == 0.0))
        m_wndPaletteHolder.SetWindowPos(nullptr, 0, 0, holder.Width(), size.cy + 20,
                                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fills the colour bar according to the depth of the image: above 8 bits there is a button for
// other colours and no palette of its own, otherwise just 16 colours.
void CDARAButtonImageEditor::CreateColorBar()
{
    CRect rect;
    m_wndColorBarHolder.GetClientRect(&rect);
    m_wndColorBarHolder.MapWindowPoints(this, &rect);
    rect.DeflateRect(2, 2);
    CPalette standard;
    CPalette* palette = nullptr;
    int columns = 0;
    if (m_nBitsPerPixel > 8) {
        m_wndColorBar.ShowOtherButton(L"Other");
        m_wndColorBar.SetVertMargin(1);
        m_wndColorBar.SetHorzMargin(1);
        columns = 5;
    } else {
        // The 16 standard colours: the system palette without its four
        // reserved middle entries.
        PALETTEENTRY system[20] = {};
        ::GetPaletteEntries(static_cast<HPALETTE>(::GetStockObject(DEFAULT_PALETTE)), 0, 20, system);
        // LOGPALETTE has room for one entry only, so 15 more follow it directly to make up the 16
        // that the header announces.
        struct {
            LOGPALETTE header;
            PALETTEENTRY more[15];
        } log{};
        log.header.palVersion = 0x300;
        log.header.palNumEntries = 16;
        PALETTEENTRY* entries = log.header.palPalEntry;
        for (int i = 0; i < 8; ++i)
            entries[i] = system[i];
        // Entries 0 to 7 keep their places, while 12 to 19 move down to 8 to 15.
        for (int i = 12; i < 20; ++i)
            entries[i - 4] = system[i];
        standard.CreatePalette(&log.header);
        palette = &standard;
        columns = 4;
    }
    m_wndColorBar.CreateControl(this, rect, IDC_COLORS, columns, palette);
    m_wndColorBar.SetColor(RGB(0, 0, 0));
}

// Ignores numbers outside the table. Updating the palette at once moves the check mark without
// waiting for the next idle message, and the handle test allows calls while there is no palette.
void CDARAButtonImageEditor::SetTool(int tool)
{
    if (tool < 0 || tool >= kToolCount)
        return;
    m_wndLargeDrawArea.m_nTool = tool;
    if (m_wndToolPalette.GetSafeHwnd())
        m_wndToolPalette.UpdateTools(this);
}

// The position in the table is the tool number, so its order must match the tool constants of the
// drawing area. An unknown number gives 0.
UINT CDARAButtonImageEditor::ToolCommand(int tool)
{
    static const UINT s_commands[kToolCount] = {IDC_TOOL_PEN,       IDC_TOOL_FILL,    IDC_TOOL_LINE,
                                                IDC_TOOL_RECTANGLE, IDC_TOOL_ELLIPSE, IDC_TOOL_PICKER};
    return tool >= 0 && tool < kToolCount ? s_commands[tool] : 0;
}

void CDARAButtonImageEditor::OnUpdateTool(CCmdUI* pCmdUI)
{
    // Compares with the tool held by the drawing area, so the palette needs no state of its own.
    pCmdUI->SetCheck(ToolCommand(m_wndLargeDrawArea.m_nTool) == pCmdUI->m_nID);
}

void CDARAButtonImageEditor::OnUpdatePasteImage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(::IsClipboardFormatAvailable(CF_BITMAP));
}

// A modal dialog sends this message when it is idle. The palette and the dialog's own buttons are
// refreshed here, which also keeps the paste button in step with the clipboard.
LRESULT CDARAButtonImageEditor::OnKickIdle(WPARAM, LPARAM)
{
    if (m_wndToolPalette.GetSafeHwnd())
        m_wndToolPalette.UpdateTools(this);
    // Copy, paste and clear are the dialog's own buttons.
    UpdateDialogControls(this, FALSE);
    return 0;
}

// Takes a picked colour into both the colour bar and the pen, then goes back to the pen tool so
// that the user can draw with it at once.
BOOL CDARAButtonImageEditor::OnPickColor(COLORREF color)
{
    m_wndColorBar.SetColor(color);
    m_wndLargeDrawArea.SetPenColor(color);
    SetTool(CDARAImageEditArea::ToolPen);
    return TRUE;
}

void CDARAButtonImageEditor::OnToolClicked(UINT nID)
{
    // Searches the table backwards, from command to tool number, so that ToolCommand remains the
    // only mapping.
    for (int tool = 0; tool < kToolCount; ++tool) {
        if (ToolCommand(tool) == nID)
            SetTool(tool);
    }
}

void CDARAButtonImageEditor::OnColor()
{
    m_wndLargeDrawArea.SetPenColor(PenColorFor(m_wndColorBar.GetColor()));
}

// PasteImage treats kTransparentGrey as transparent, so the pen draws the button face colour in
// its place. That is also the colour ClearImage fills with.
COLORREF CDARAButtonImageEditor::PenColorFor(COLORREF color)
{
    return color == kTransparentGrey ? ::GetSysColor(COLOR_BTNFACE) : color;
}

void CDARAButtonImageEditor::ReportFailure(UINT uiMessage)
{
    AfxMessageBox(uiMessage, MB_OK | MB_ICONEXCLAMATION);
}

// Call this after changing the working copy, since both the preview and the enlarged view show its
// pixels.
void CDARAButtonImageEditor::RedrawImage()
{
    CRect frame = m_rectPreviewFrame;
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

// Puts a screen-compatible copy of the drawing on the clipboard. Once SetClipboardData succeeds
// the system owns that bitmap; on a failure it is deleted here and the user is told.
BOOL CDARAButtonImageEditor::CopyImage()
{
    if (!m_bmpWork.GetSafeHandle())
        return FALSE;
    HBITMAP copy = nullptr;
    BOOL done = FALSE;
    try {
        CWindowDC windowDC(this);
        copy = ::CreateCompatibleBitmap(windowDC.GetSafeHdc(), m_nWidth, m_nHeight);
        if (copy) {
            CBitmap target;
            target.Attach(copy);
            done = CopyPixels(m_bmpWork, target, m_nWidth, m_nHeight);
            // The wrapper only borrows the handle. Without Detach its destructor would delete the
            // bitmap before the clipboard gets it.
            target.Detach();
        }
        if (done && ::OpenClipboard(m_hWnd)) {
            // EmptyClipboard has to come first: it frees the old contents and makes this window
            // the clipboard's owner.
            done = ::EmptyClipboard() && ::SetClipboardData(CF_BITMAP, copy);
            ::CloseClipboard();
        } else {
            done = FALSE;
        }
    } catch (CException* e) {
        e->Delete();
        // After a successful transfer the bitmap must not be deleted, even when an exception
        // follows.
        if (copy && !done)
            ::DeleteObject(copy);
        ReportFailure(IDS_EDIT_FAILED);
        return FALSE;
    }
    if (!done) {
        if (copy)
            ::DeleteObject(copy);  // the clipboard did not take it
        ReportFailure(IDS_COPY_FAILED);
    }
    return done;
}

// Replaces the whole drawing with the clipboard picture. The working copy is not touched until the
// picture has been read and both DCs are ready.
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
        // The blit below skips the transparent pixels, so without this fill the old drawing would
        // show through them.
        dst.FillSolidRect(0, 0, m_nWidth, m_nHeight, ::GetSysColor(COLOR_BTNFACE));
        // Centred when smaller; a larger picture is clipped from its top-left.
        const int x = (std::max)(0, (m_nWidth - static_cast<int>(bm.bmWidth)) / 2);
        const int y = (std::max)(0, (m_nHeight - static_cast<int>(bm.bmHeight)) / 2);
        // For an image 32 wide, a picture 16 wide lands at 8 in full, while one 48 wide lands at 0
        // and only its first 32 columns are used.
        const int w = (std::min)(static_cast<int>(bm.bmWidth), m_nWidth - x);
        const int h = (std::min)(static_cast<int>(bm.bmHeight), m_nHeight - y);
        // Source and target have the same size, so the picture is never stretched.
        done = ::TransparentBlt(dst.GetSafeHdc(), x, y, w, h, src.GetSafeHdc(), 0, 0, w, h, kTransparentGrey);
    }
    // Both bitmaps are selected out before the pasted one is deleted, as GDI does not delete a
    // bitmap that is still selected into a DC.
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

void CDARAButtonImageEditor::OnPaint()
{
    CPaintDC dc(this);
    DrawPreview(dc);
}

LRESULT CDARAButtonImageEditor::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    // The default handling goes first, so that the preview is not painted over by it.
    const LRESULT result = Default();
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); dc && (lParam & PRF_CLIENT))
        DrawPreview(*dc);
    return result;
}

// Shared by OnPaint and OnPrintClient, so a printed dialog shows the same preview as the screen.
// Without a working copy nothing is drawn, not even the plate.
void CDARAButtonImageEditor::DrawPreview(CDC& dc)
{
    if (!m_bmpWork.GetSafeHandle())
        return;
    // The image sits raised on a face-coloured plate, in the bar colours
    // with the look's style.
    CDARAGlobals& g = DARAGlobals();
    const BOOL look = IsVisualManagerStyle();
    CRect frame = m_rectPreviewFrame;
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
    // Only here is the caller's bitmap changed. When there was no bitmap to edit, the dialog
    // simply closes.
    if (m_pBitmap && m_bmpWork.GetSafeHandle() && !CopyPixels(m_bmpWork, *m_pBitmap, m_nWidth, m_nHeight))
        return;  // the caller's bitmap could not take the drawing: stay open
    CDARADialog::OnOK();
}
