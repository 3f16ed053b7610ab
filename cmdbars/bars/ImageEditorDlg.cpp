/*
 * Runs the button editor dialog around the picture control: the picture asks it, as its host, for
 * the tool, drawing colour and size, and reports changes and picked colours back to it. A start
 * image is prepared before the window exists and waits in m_pStart until OnInitDialog hands it to
 * the picture. Clicks on colour cells arrive in OnNotify and toolbar buttons in OnCommand, while
 * idle messages make the toolbars ask OnCmdMsg for their button states. GetIcon turns the current
 * picture into an icon for the caller.
 */
#include "cmdbars/bars/ImageEditorDlg.h"

#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/ImageIcon.h"
#include "cmdbars/common/ImageManager.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/VisualStyles.h"
#include "classlib/CommonDialogs.h"

#include <algorithm>
#include <commctrl.h>

// Colours are COLORREF values with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
// The index here is also the index in m_palette, and the id becomes the control id of the cell.
const CTKPImageEditorDlg::PaletteEntry CTKPImageEditorDlg::s_palette[16] = {
    {0x000000, 9450, 0, 0}, {0x808080, 9465, 1, 0}, {0x000080, 9458, 2, 0}, {0x008080, 9460, 3, 0},
    {0x008000, 9461, 4, 0}, {0x808000, 9462, 5, 0}, {0x800000, 9455, 6, 0}, {0x800080, 9472, 7, 0},
    {0xFFFFFF, 9489, 0, 1}, {0xC0C0C0, 9481, 1, 1}, {0x0000FF, 9466, 2, 1}, {0x00FFFF, 9476, 3, 1},
    {0x00FF00, 9477, 4, 1}, {0xFFFF00, 9478, 5, 1}, {0xFF0000, 9463, 6, 1}, {0xFF00FF, 9474, 7, 1},
};

namespace {

// The order of the buttons, which CreateToolBar breaks into rows of four: pencil, fill, undo and
// redo form the first row.
const UINT kToolIds[] = {ID_TKP_EDITOR_PENCIL, ID_TKP_EDITOR_FILL,    ID_TKP_EDITOR_UNDO,      ID_TKP_EDITOR_REDO,
                         ID_TKP_EDITOR_PICKER, ID_TKP_EDITOR_LINE,    ID_TKP_EDITOR_COPY,      ID_TKP_EDITOR_PASTE,
                         ID_TKP_EDITOR_RECTANGLE, ID_TKP_EDITOR_ELLIPSE, ID_TKP_EDITOR_CLEAR, ID_TKP_EDITOR_IMPORT};
// Four buttons make a single row, so none of them gets a wrap.
const UINT kMoveIds[] = {ID_TKP_EDITOR_MOVE_LEFT, ID_TKP_EDITOR_MOVE_DOWN, ID_TKP_EDITOR_MOVE_UP,
                         ID_TKP_EDITOR_MOVE_RIGHT};

}  // namespace

IMPLEMENT_DYNAMIC(CTKPImageEditorPicker, CStatic)

void CTKPImageEditorPicker::SetColor(COLORREF color)
{
    m_clr = color;
    // A cell can be given its colour before its window exists; the first paint then uses the
    // stored value.
    if (m_hWnd)
        Invalidate(FALSE);
}

// Changes the look of this cell only. That no more than one cell is selected is ensured by
// SelectPicker in the dialog.
void CTKPImageEditorPicker::SetSelected(BOOL selected)
{
    m_bSelected = selected;
    if (m_hWnd)
        Invalidate(FALSE);
}

void CTKPImageEditorPicker::DrawPicker(CDC* dc, const CRect& rect) const
{
    // The key colour stands for transparency, so it is shown as a small white and grey chequer
    // instead of its own pinkish colour.
    if (m_clr == TKP_EDITOR_KEY_COLOR) {
        dc->FillSolidRect(rect, RGB(255, 255, 255));
        // The lower right quarter takes the odd pixel: in a cell 11 wide the upper left one is 5
        // wide and the lower right one 6.
        const int cx = rect.Width() / 2, cy = rect.Height() / 2;
        dc->FillSolidRect(rect.left, rect.top, cx, cy, RGB(235, 235, 235));
        dc->FillSolidRect(rect.left + cx, rect.top + cy, rect.Width() - cx, rect.Height() - cy, RGB(235, 235, 235));
    } else {
        dc->FillSolidRect(rect, m_clr);
    }
    CRect frame(rect);
    // Black, white and black frames nested inside each other keep the selection visible on a cell
    // of any colour.
    if (m_bSelected) {
        dc->Draw3dRect(frame, RGB(0, 0, 0), RGB(0, 0, 0));
        frame.DeflateRect(1, 1);
        dc->Draw3dRect(frame, RGB(255, 255, 255), RGB(255, 255, 255));
        frame.DeflateRect(1, 1);
        dc->Draw3dRect(frame, RGB(0, 0, 0), RGB(0, 0, 0));
    } else {
        const COLORREF shadow = CTKPColorTable::Get().GetColor(COLOR_3DDKSHADOW);
        dc->Draw3dRect(frame, shadow, shadow);
    }
}

LRESULT CTKPImageEditorPicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN: {
        // SendMessage returns only when the dialog has handled the click, so the header can live
        // on the stack.
        NMHDR header{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(NM_CLICK)};
        GetParent()->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        return 0;
    }
    case WM_PAINT:
        TKPPaintBuffered(m_hWnd, [this](CDC* dc, const CRect& client) { DrawPicker(dc, client); });
        return 0;
    case WM_ERASEBKGND:
        // Erasing is reported as done because the buffered paint covers the whole cell; erasing
        // first would only flicker.
        return 1;
    default:
        return CStatic::WindowProc(message, wParam, lParam);
    }
}

void CTKPImageEditorPreview::DrawPreview(CDC* dc, const CRect& client) const
{
    const CTKPColorTable& colors = CTKPColorTable::Get();
    const COLORREF face = colors.GetColor(COLOR_BTNFACE);
    dc->FillSolidRect(client, face);
    if (!m_pEditor)
        return;
    const CSize size = m_szPicture;
    // Ten pixels from the left and centred vertically: in a client area 40 high, a picture 16 high
    // starts at row 12.
    CRect image(10, client.top + (client.Height() - size.cy) / 2, 0, 0);
    image.right = image.left + size.cx;
    image.bottom = image.top + size.cy;
    // Both frames grow outwards from the image rectangle, so they leave the picture's own pixels
    // uncovered.
    CRect frame(image);
    frame.InflateRect(3, 3);
    dc->Draw3dRect(frame, RGB(255, 255, 255), colors.GetColor(COLOR_BTNSHADOW));
    frame.InflateRect(1, 1);
    dc->Draw3dRect(frame, face, colors.GetColor(COLOR_3DDKSHADOW));
    // A null image is an empty picture, for example after Clear; the frame is then drawn around
    // plain button face.
    const CTKPEditorBitmap* current = m_pEditor->m_picture.GetImage();
    if (!current)
        return;
    // Blending needs colours already multiplied by their alpha. That is prepared in a temporary
    // handle, so the picture keeps its plain colours for further editing.
    if (current->IsAlpha()) {
        CTKPIconHandle handle;
        handle.CopyBitmap(current->GetHandle());
        if (handle.PreparePremultiplied())
            CTKPImageManager::Get()->AlphaBlendBitmap(dc->GetSafeHdc(), handle.GetPremultiplied(),
                                                      CRect(0, 0, size.cx, size.cy), image);
        return;
    }
    // An ordinary image has no alpha to blend. A temporary copy gets the button face in place of
    // the key colour, which looks transparent on the background filled above.
    CTKPEditorBitmap shown;
    if (shown.CopyFrom(current, size.cx, size.cy, 0, 0, TKP_EDITOR_KEY_COLOR, face))
        dc->DrawState(image.TopLeft(), size, static_cast<HBITMAP>(shown.GetHandle()), DST_BITMAP | DSS_NORMAL);
}

LRESULT CTKPImageEditorPreview::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        TKPPaintBuffered(m_hWnd, [this](CDC* dc, const CRect& client) { DrawPreview(dc, client); });
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return CStatic::WindowProc(message, wParam, lParam);
    }
}

CTKPImageEditorDlg::CTKPImageEditorDlg(CWnd* parent)
{
    if (LPCDLGTEMPLATEW found = CTKPResourceLoader::Get()->LoadDialogTemplate(IDD_TKP_IMAGE_EDITOR))
        InitModalIndirect(found, parent);
}

BOOL CTKPImageEditorDlg::CreateModeless(CWnd* parent)
{
    LPCDLGTEMPLATEW found = CTKPResourceLoader::Get()->LoadDialogTemplate(IDD_TKP_IMAGE_EDITOR);
    // FALSE covers both a template that was not found and a window that could not be created.
    return found && CreateIndirect(found, parent);
}

// Call this before the dialog is created: OnInitDialog takes m_pStart and m_szPicture once and
// does not look at them for a later image.
void CTKPImageEditorDlg::SetPicture(CTKPImageIcon* image)
{
    if (!image || image->GetIcon().IsEmpty())
        return;
    CSize size = image->GetExtent();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    // Set before any pixels are copied, so when a copy below fails the editor still opens at the
    // size of this image.
    m_szPicture = size;
    auto start = std::make_unique<CTKPEditorBitmap>();
    CTKPIconHandle& icon = image->GetIcon();
    if (icon.IsAlpha()) {
        if (!start->CopyFromBitmap(icon.GetBitmap(), TRUE, size.cx, size.cy))
            return;
        // Fully clear pixels are the editor's transparent colour.
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                if (start->GetAlpha(x, y) == 0 && start->GetPixel(x, y) == RGB(0, 0, 0))
                    start->SetPixel(x, y, TKP_EDITOR_KEY_COLOR);
    } else {
        // With no source the canvas is filled with the key colour. The icon drawn over it leaves
        // that colour wherever its mask is transparent, which is just how the editor marks such
        // pixels.
        if (!start->CopyFromBitmap(nullptr, FALSE, size.cx, size.cy))
            return;
        HDC memory = ::CreateCompatibleDC(nullptr);
        // The old bitmap is selected back before the device context is deleted, which releases the
        // canvas for later use in another context.
        HGDIOBJ old = ::SelectObject(memory, start->GetHandle());
        ::DrawStateW(memory, nullptr, nullptr, reinterpret_cast<LPARAM>(icon.GetIcon()), 0, 0, 0, 0, 0,
                     DST_ICON | DSS_NORMAL);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
    }
    // Reached only with a complete picture; every failure above returns and leaves m_pStart as it
    // was.
    m_pStart = std::move(start);
}

// An alpha picture is handed over as a copy of its bitmap. An ordinary one goes through a
// temporary masked image list, which builds the icon's mask from the key colour.
BOOL CTKPImageEditorDlg::GetIcon(CTKPIconHandle& icon) const
{
    const CTKPEditorBitmap* current = m_picture.GetImage();
    if (!current)
        return FALSE;
    if (current->IsAlpha()) {
        icon.CopyBitmap(current->GetHandle());
        return !icon.IsEmpty();
    }
    HIMAGELIST list = ::ImageList_Create(m_szPicture.cx, m_szPicture.cy, ILC_COLOR24 | ILC_MASK, 0, 1);
    if (!list)
        return FALSE;
    // A 24-bit copy: the image list's mask is taken from the key colour.
    HDC screen = ::GetDC(nullptr);
    HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
    // The list gets a copy because ImageList_AddMasked may blacken the masked pixels of its
    // bitmap, which would spoil the picture still being edited.
    HBITMAP copy = ::CreateCompatibleBitmap(screen, m_szPicture.cx, m_szPicture.cy);
    HGDIOBJ oldFrom = ::SelectObject(from, current->GetHandle());
    // Both bitmaps must be out of their device contexts again before the image list uses the copy.
    HGDIOBJ oldTo = ::SelectObject(to, copy);
    ::BitBlt(to, 0, 0, m_szPicture.cx, m_szPicture.cy, from, 0, 0, SRCCOPY);
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
    ::DeleteDC(from);
    ::DeleteDC(to);
    ::ReleaseDC(nullptr, screen);
    ::ImageList_AddMasked(list, copy, TKP_EDITOR_KEY_COLOR);
    ::DeleteObject(copy);
    BOOL ok = FALSE;
    // The count tells whether the add worked: the copy is exactly one image wide, so success gives
    // one image.
    if (::ImageList_GetImageCount(list) == 1) {
        // ImageList_GetIcon makes a new icon, so the result does not depend on the list destroyed
        // below.
        icon.AttachIcon(::ImageList_GetIcon(list, 0, ILD_NORMAL));
        ok = !icon.IsEmpty();
    }
    ::ImageList_Destroy(list);
    return ok;
}

namespace {

// A button of an editor toolbar as its update handler sees it.
class CEditorButtonCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        // Tells DoUpdate that a handler has decided the state, so that it does not go on to
        // disable the button for want of a handler.
        m_bEnableChanged = TRUE;
        m_pBar->SendMessage(TB_ENABLEBUTTON, m_nID, MAKELONG(on ? TRUE : FALSE, 0));
    }
    // Only the value 1 shows as pressed; the indeterminate value 2 is shown as not checked.
    void SetCheck(int check) override { m_pBar->SendMessage(TB_CHECKBUTTON, m_nID, MAKELONG(check == 1, 0)); }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    // The buttons show images only, so a text from a handler is dropped.
    void SetText(LPCWSTR) override {}
    CToolBar* m_pBar = nullptr;
};

}  // namespace

void CTKPImageEditorToolBar::UpdateButtons(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // One state object serves all the buttons in turn; only the index, the id and the changed flag
    // differ between them.
    CEditorButtonCmdUI state;
    state.m_pBar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(SendMessage(TB_BUTTONCOUNT));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        // Without this reset, an Enable call for one button would count as the answer for the
        // buttons after it.
        state.m_bEnableChanged = FALSE;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

LRESULT CTKPImageEditorToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The editor, not a frame, answers for these buttons.
    if (message == WM_IDLEUPDATECMDUI) {
        // A hidden toolbar is not updated. The message's wParam says whether buttons without a
        // handler are to be disabled; the dialog sends TRUE.
        if (m_pTarget && (GetStyle() & WS_VISIBLE))
            UpdateButtons(m_pTarget, static_cast<BOOL>(wParam));
        return 0;
    }
    return CToolBar::WindowProc(message, wParam, lParam);
}

// The steps depend on each other: the buttons must exist before their wraps are set, and the wraps
// must be set before the bar is measured.
BOOL CTKPImageEditorDlg::CreateToolBar(CTKPImageEditorToolBar& bar, UINT placeholder, const UINT* ids, int count)
{
    // WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_SIZE_FIXED
    if (!bar.Create(this, 0x50002012, 0xE800))
        return FALSE;
    bar.m_pTarget = this;
    bar.ModifyStyle(0, TBSTYLE_FLAT);
    bar.SetSizes(CSize(23, 23), CSize(16, 16));
    // With 12 buttons the loop below wraps after buttons 3 and 7; button 11 is the last and needs
    // no wrap. With 4 buttons it does nothing.
    bar.SetButtons(ids, count);
    // Rows of four.
    for (int i = 3; i + 1 < count; i += 4)
        bar.SetButtonStyle(i, bar.GetButtonStyle(i) | TBBS_WRAPPED);
    CRect area;
    // The control in the template only marks the place; its rectangle comes in screen coordinates
    // and is converted to the dialog's.
    if (CWnd* place = GetDlgItem(placeholder)) {
        place->GetWindowRect(&area);
        ScreenToClient(&area);
    }
    // Measured with the wraps in place, so the size is that of the finished rows.
    const CSize size = bar.CalcFixedLayout(FALSE, TRUE);
    bar.SetWindowPos(nullptr, area.left - 7, area.top - 4, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

BOOL CTKPImageEditorDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The version 6 common controls draw images with alpha; older ones get
    // the masked bitmap. Each list from a bitmap of its own: adding with a
    // mask blackens the masked pixels of the bitmap it is given.
    CreateToolBar(m_wndTools, IDC_TKP_EDITOR_TOOLS_AREA, kToolIds, 12);
    CreateToolBar(m_wndMove, IDC_TKP_EDITOR_MOVE_AREA, kMoveIds, 4);
    const BOOL alpha = m_bAlphaToolImages;
    // Drops the given number of images from the front of the list, so that image 0 belongs to the
    // toolbar's first button.
    auto loadImages = [alpha](int firstKept) {
        HIMAGELIST list = ::ImageList_Create(16, 16, (alpha ? ILC_COLOR32 : ILC_COLOR24) | ILC_MASK, 16, 0);
        if (!list)
            return list;
        // The alpha bitmap carries its own transparency and is added without a mask; in the other
        // one light grey marks the transparent pixels.
        if (alpha) {
            if (HBITMAP tools = CTKPImageManager::LoadAlphaBitmap(IDB_TKP_EDITOR_TOOLS_ALPHA)) {
                ::ImageList_Add(list, tools, nullptr);
                ::DeleteObject(tools);
            }
        } else {
            CBitmap tools;
            if (CTKPResourceLoader::Get()->LoadBitmap(tools, IDB_TKP_EDITOR_TOOLS))
                ::ImageList_AddMasked(list, static_cast<HBITMAP>(tools.GetSafeHandle()), RGB(192, 192, 192));
        }
        // Removing image 0 moves the others down, so the index stays 0. The count ends the loop
        // early when the bitmap could not be loaded.
        for (int i = 0; i < firstKept && ::ImageList_GetImageCount(list) > 0; ++i)
            ::ImageList_Remove(list, 0);
        return list;
    };
    // The dialog owns both lists: the toolbars only use them, and WindowProc destroys them on
    // WM_DESTROY.
    m_hToolImages = loadImages(0);
    // The move arrows are the last four images.
    m_hMoveImages = loadImages(12);
    if (m_wndTools.GetSafeHwnd())
        m_wndTools.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hToolImages));
    if (m_wndMove.GetSafeHwnd())
        m_wndMove.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hMoveImages));

    CRect colors;
    if (CWnd* place = GetDlgItem(IDC_TKP_EDITOR_COLORS_AREA)) {
        place->GetWindowRect(&colors);
        ScreenToClient(&colors);
    }
    for (int i = 0; i < 16; ++i) {
        const PaletteEntry& entry = s_palette[i];
        // Cells of 11 pixels on a grid of 13 leave gaps of 2. The last cell, column 7 and row 1,
        // starts 91 right of the area's left edge and 9 below its top.
        CRect cell(colors.left + 13 * entry.column, colors.top - 4 + 13 * entry.row, 0, 0);
        cell.right = cell.left + 11;
        cell.bottom = cell.top + 11;
        // SS_NOTIFY is needed for the clicks: without it a static control lets the mouse messages
        // pass through to the dialog.
        m_palette[i].Create(L"", WS_CHILD | WS_VISIBLE | SS_NOTIFY, cell, this, entry.id);
        m_palette[i].SetColor(entry.color);
    }
    // The custom cell comes from the template. It starts black and later takes colours from the
    // colour dialog and from the picker tool.
    m_palette[16].SubclassDlgItem(IDC_TKP_EDITOR_CUSTOM, this);
    m_palette[16].SetColor(RGB(0, 0, 0));
    m_transparent.SubclassDlgItem(IDC_TKP_EDITOR_TRANSPARENT, this);
    m_transparent.SetColor(TKP_EDITOR_KEY_COLOR);
    // Attaching comes before the image, because it gives the picture its host and its size.
    // SetImage then already calls OnPictureChanged, although the preview has no window yet.
    m_picture.Attach(this, IDC_TKP_EDITOR_PICTURE, this);
    // Without a start image the picture stays null, which counts as an empty one.
    if (m_pStart)
        m_picture.SetImage(std::move(m_pStart));
    m_preview.m_pEditor = this;
    // Copied once, so a later SetPictureSize does not reach the preview.
    m_preview.m_szPicture = m_szPicture;
    m_preview.SubclassDlgItem(IDC_TKP_EDITOR_PREVIEW, this);
    // The frame must be recalculated for the new edge to appear.
    m_preview.ModifyStyleEx(0, WS_EX_STATICEDGE, SWP_FRAMECHANGED);
    return TRUE;
}

COLORREF CTKPImageEditorDlg::GetDrawColor() const
{
    // No cell is selected when the dialog opens, so drawing starts in black.
    return m_pSelected ? m_pSelected->m_clr : RGB(0, 0, 0);
}

void CTKPImageEditorDlg::SelectPicker(CTKPImageEditorPicker* picker)
{
    // Deselecting first makes a second click on the same cell leave it selected. A null picker
    // leaves no cell selected.
    if (m_pSelected)
        m_pSelected->SetSelected(FALSE);
    m_pSelected = picker;
    if (picker)
        picker->SetSelected(TRUE);
}

// The picker tool works for one click: its colour goes to the custom cell, even when the palette
// has the same one, and the tool used before comes back.
void CTKPImageEditorDlg::OnColorPicked(COLORREF color)
{
    m_palette[16].SetColor(color);
    SelectPicker(&m_palette[16]);
    m_nTool = m_nPreviousTool;
}

void CTKPImageEditorDlg::OnPictureChanged()
{
    // The picture also reports changes while the dialog is being set up, before the preview has
    // its window.
    if (m_preview.GetSafeHwnd())
        m_preview.Invalidate(FALSE);
}

void CTKPImageEditorDlg::OnToolCommand(UINT id)
{
    // The picker is never remembered as the previous tool. After line, picker, picker the previous
    // tool is still line, so picking a colour returns to the line.
    if (m_nTool != TKPTOOL_PICKER)
        m_nPreviousTool = m_nTool;
    // The ids from pencil to ellipse must stay consecutive and in the order of the TKPTOOL_
    // values, since the tool is the distance from the first id.
    m_nTool = static_cast<int>(id - ID_TKP_EDITOR_PENCIL);
}

BOOL CTKPImageEditorDlg::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The range tests here need the ids of each group to stay together; an id placed between them
    // would be taken for one of the editor's commands.
    const BOOL tool = id >= ID_TKP_EDITOR_PENCIL && id <= ID_TKP_EDITOR_ELLIPSE;
    const BOOL mine = tool || (id >= ID_TKP_EDITOR_COPY && id <= ID_TKP_EDITOR_IMPORT) ||
                      (id >= ID_TKP_EDITOR_MOVE_LEFT && id <= ID_TKP_EDITOR_MOVE_RIGHT);
    if (mine && code == static_cast<int>(CN_UPDATE_COMMAND_UI) && extra) {
        auto* state = static_cast<CCmdUI*>(extra);
        if (tool) {
            // Each tool button is compared with the one current tool, so checking a new tool also
            // releases the old one.
            state->SetCheck(m_nTool == static_cast<int>(id - ID_TKP_EDITOR_PENCIL));
        } else if (id == ID_TKP_EDITOR_UNDO) {
            state->Enable(m_picture.CanUndo());
        } else if (id == ID_TKP_EDITOR_REDO) {
            state->Enable(m_picture.CanRedo());
        } else {
            // Copy, paste, clear, import and the arrows have no state of their own. When the
            // toolbar then asks whether a handler exists, the answer below keeps them enabled.
            return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
        }
        return TRUE;
    }
    // The editor's commands are handled by OnCommand: they have a handler.
    if (mine && code == CN_COMMAND && handlerInfo)
        return TRUE;
    return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CTKPImageEditorDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= ID_TKP_EDITOR_PENCIL && id <= ID_TKP_EDITOR_ELLIPSE) {
        OnToolCommand(id);
        return TRUE;
    }
    switch (id) {
    case ID_TKP_EDITOR_UNDO:
        m_picture.Undo();
        return TRUE;
    case ID_TKP_EDITOR_REDO:
        m_picture.Redo();
        return TRUE;
    case ID_TKP_EDITOR_CLEAR:
        m_picture.Clear();
        return TRUE;
    case ID_TKP_EDITOR_COPY:
        m_picture.Copy();
        return TRUE;
    case ID_TKP_EDITOR_PASTE:
        m_picture.Paste();
        return TRUE;
    case ID_TKP_EDITOR_IMPORT:
        m_picture.Import();
        return TRUE;
    case ID_TKP_EDITOR_MOVE_LEFT:
        m_picture.Move(-1, 0);
        return TRUE;
    // Rows count downwards from the top, so moving down is plus one and moving up is minus one.
    case ID_TKP_EDITOR_MOVE_DOWN:
        m_picture.Move(0, 1);
        return TRUE;
    case ID_TKP_EDITOR_MOVE_UP:
        m_picture.Move(0, -1);
        return TRUE;
    case ID_TKP_EDITOR_MOVE_RIGHT:
        m_picture.Move(1, 0);
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CTKPImageEditorDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == static_cast<UINT>(NM_CLICK)) {
        const UINT id = static_cast<UINT>(header->idFrom);
        if (id == IDC_TKP_EDITOR_TRANSPARENT) {
            SelectPicker(&m_transparent);
            return TRUE;
        }
        // Must be tested before the loop below: the custom cell is also the last element of
        // m_palette, and the loop would select it without opening the colour dialog.
        if (id == IDC_TKP_EDITOR_CUSTOM) {
            CColorDialog dialog(m_palette[16].m_clr, 0, this);
            // Cancel keeps both the custom colour and the selected cell.
            if (dialog.DoModal() == IDOK) {
                m_palette[16].SetColor(dialog.GetColor());
                SelectPicker(&m_palette[16]);
            }
            return TRUE;
        }
        // Cells are matched by window, so a click from some other control finds no cell and goes
        // on to the base class.
        for (CTKPImageEditorPicker& picker : m_palette)
            if (picker.GetSafeHwnd() == header->hwndFrom) {
                SelectPicker(&picker);
                return TRUE;
            }
    }
    if (header->code == TTN_NEEDTEXTW || header->code == TTN_NEEDTEXTA) {
        // The tip is the part of the command's string after its "\n".
        CString text;
        CTKPResourceLoader::Get()->LoadString(text, static_cast<UINT>(header->idFrom));
        // Without a line break Find gives -1 and Mid starts at 0, so the whole string is the tip.
        // 79 characters and the terminator just fill the 80 of szText.
        text = text.Mid(text.Find(L'\n') + 1).Left(79);
        if (header->code == TTN_NEEDTEXTW) {
            lstrcpynW(reinterpret_cast<NMTTDISPINFOW*>(lParam)->szText, text, 80);
        } else {
            auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
            // Leaves an empty tip when the conversion writes nothing.
            info->szText[0] = '\0';
            ::WideCharToMultiByte(CP_ACP, 0, text, -1, info->szText, 80, nullptr, nullptr);
            // Some characters take two bytes, so 79 of them may not fit; a conversion that runs
            // out of room writes no terminator.
            info->szText[79] = '\0';
        }
        ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

LRESULT CTKPImageEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The modal loop sends this message when it has nothing else to do.
    if (message == WM_KICKIDLE) {
        // The toolbars' buttons follow the tool and the history.
        SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        return 0;
    }
    if (message == WM_DESTROY) {
        if (m_hToolImages)
            ::ImageList_Destroy(m_hToolImages);
        if (m_hMoveImages)
            ::ImageList_Destroy(m_hMoveImages);
        // Cleared so that no later use finds a destroyed list; the base class still gets the
        // message.
        m_hToolImages = m_hMoveImages = nullptr;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
