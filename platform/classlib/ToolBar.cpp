/*
 * Puts a class interface over the common-controls toolbar window, which itself holds the buttons;
 * the object keeps the sizes, the borders, the count and the image bitmap. Loading a toolbar
 * resource sets the buttons, then the sizes, then the bitmap, and the bitmap step relies on the
 * image size set before it. Button styles travel as one value, with the control's style in the low
 * word and its state in the high word. At idle time a command-UI object reads and rewrites that
 * value for each button that is not a separator. Layout adds up rows from the buttons' wrap
 * states.
 */
#include "classlib/ToolBar.h"

#include "classlib/CmdUI.h"
#include "classlib/WinApp.h"
#include "classlib/WndClasses.h"

#include <vector>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_MESSAGE(WM_PAINT, OnPaintMessage)
    ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndPassOn)
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTestMessage)
END_MESSAGE_MAP()

namespace {

// What a toolbar resource holds.
struct ToolBarData {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    // The command ids follow the 8-byte header directly, so 5 items need at least 18 bytes.
    WORD wItemCount;
    // WORD items[wItemCount]
};

const int kSeparatorWidth = 6;

// Applies command-UI answers to a button.
class ToolCmdUI : public CCmdUI {
public:
    // Borrowed; OnUpdateCmdUI sets it before any handler can run.
    CToolBar* m_bar = nullptr;
    void Enable(BOOL on) override
    {
        m_bEnableChanged = TRUE;
        UINT style = m_bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
        // A disabled button must not stay pressed, so that state goes as well.
        if (!on)
            style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
        m_bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
    }
    void SetCheck(int check) override
    {
        // Both marks are cleared first, so 0 leaves neither, 1 checks the button and 2 makes it
        // indeterminate.
        UINT style = m_bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (check == 1)
            style |= TBBS_CHECKED;
        else if (check == 2)
            style |= TBBS_INDETERMINATE;
        // The checkbox style is added even for 0: a button becomes a check button as soon as a
        // handler reports a check state.
        m_bar->SetButtonStyle(static_cast<int>(m_nIndex), style | TBBS_CHECKBOX);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(LPCWSTR) override {}
};

}  // namespace

CToolBar::CToolBar()
{
    m_cxLeftBorder = m_cxRightBorder = 1;
    m_cyTopBorder = m_cyBottomBorder = 1;
}

CToolBar::~CToolBar()
{
    // The control only refers to the bitmap, so freeing it falls to the bar.
    if (m_hbmImageWell)
        ::DeleteObject(m_hbmImageWell);
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // The CRect carries four border widths here, not a position.
    return CreateEx(parent, 0, style, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id)
{
    AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);
    SetBorders(borders);
    // The CBRS_ bits are kept in the member and taken out of the window style, where the toolbar
    // control would read the same bits as its own styles. controlStyle is added after that and so
    // passes through whole.
    m_dwStyle = style & CBRS_ALL;
    style &= ~CBRS_ALL;
    style |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | controlStyle;
    if (m_dwStyle & CBRS_TOOLTIPS)
        style |= TBSTYLE_TOOLTIPS;
    if (!CWnd::Create(TOOLBARCLASSNAMEW, nullptr, style, CRect(0, 0, 0, 0), parent, id))
        return FALSE;
    // The control has to know the structure size before any button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    // Notifications of the control go to the bar, which passes them on.
    SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_hWnd));
    // Sends the sizes held in the members, which SetSizes may have stored before the window
    // existed.
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    m_sizeButton = button;
    m_sizeImage = image;
    if (!m_hWnd)
        return;
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(image.cx, image.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(button.cx, button.cy));
    Invalidate();
}

void CToolBar::SetHeight(int height)
{
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, TRUE);
    // The new height is absorbed by the bottom border alone; a height too small for the buttons
    // ends at a border of 0.
    m_cyBottomBorder = height - m_sizeButton.cy - m_cyTopBorder + inside.Height() + m_cyBottomBorder;
    if (m_cyBottomBorder < 0)
        m_cyBottomBorder = 0;
}

BOOL CToolBar::LoadToolBar(LPCWSTR name)
{
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEW(241) /* RT_TOOLBAR */);
    HRSRC found = ::FindResourceW(module, name, MAKEINTRESOURCEW(241));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    auto* data = loaded ? static_cast<const ToolBarData*>(::LockResource(loaded)) : nullptr;
    DWORD size = found ? ::SizeofResource(module, found) : 0;
    // The resource is read as untrusted: version 1 and the item count must
    // fit what was loaded.
    if (!data || size < sizeof(ToolBarData) || data->wVersion != 1 ||
        size < sizeof(ToolBarData) + data->wItemCount * sizeof(WORD))
        return FALSE;
    // The ids start right behind the header.
    const WORD* items = reinterpret_cast<const WORD*>(data + 1);
    std::vector<UINT> ids(items, items + data->wItemCount);
    BOOL ok = SetButtons(ids.data(), static_cast<int>(ids.size()));
    if (ok) {
        // The button is 7 pixels larger than its image each way: 16 by 15 images give 23 by 22
        // buttons. This has to come before LoadBitmap, because SetBitmap divides the bitmap's
        // width by the image width.
        SetSizes(CSize(data->wWidth + 7, data->wHeight + 7), CSize(data->wWidth, data->wHeight));
        ok = LoadBitmap(name);
    }
    return ok;
}

BOOL CToolBar::LoadBitmap(LPCWSTR name)
{
    HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCEW(2) /* RT_BITMAP */);
    // The images take the system's button colours (grey stands for the face).
    HBITMAP bitmap = IS_INTRESOURCE(name)
                         ? ::CreateMappedBitmap(module, reinterpret_cast<INT_PTR>(name), 0, nullptr, 0)
                         : ::LoadBitmapW(module, name);
    if (!bitmap)
        return FALSE;
    // On success the bar owns the bitmap.
    return SetBitmap(bitmap);
}

BOOL CToolBar::SetBitmap(HBITMAP bitmap)
{
    BITMAP bm{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof bm, &bm))
        return FALSE;
    // The images lie side by side in one strip: 128 pixels at an image width of 16 make 8 images.
    int images = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
    if (m_hbmImageWell) {
        TBREPLACEBITMAP replace = { nullptr, reinterpret_cast<UINT_PTR>(m_hbmImageWell), nullptr,
                                    reinterpret_cast<UINT_PTR>(bitmap), images };
        // The control switches to the new bitmap before the old one is deleted, so it never refers
        // to a dead handle. Replacing also keeps the image indexes of the buttons valid, where
        // adding would append new ones.
        SendMessage(TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace));
        ::DeleteObject(m_hbmImageWell);
    } else {
        TBADDBITMAP add = { nullptr, reinterpret_cast<UINT_PTR>(bitmap) };
        SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add));
    }
    m_hbmImageWell = bitmap;
    Invalidate();
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    if (count < 0)
        return FALSE;
    // Later buttons move down after each deletion, so index 0 is removed until none is left.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[static_cast<size_t>(i)];
        b = TBBUTTON{};
        b.fsState = TBSTATE_ENABLED;
        b.iString = -1;
        // Without an id array the bar gets count buttons with command 0, to be filled in through
        // SetButtonInfo. The test of ids below keeps these from being taken for separators.
        UINT id = ids ? ids[i] : 0;
        if (ids && id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = kSeparatorWidth;
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.idCommand = static_cast<int>(id);
            // Separators use up no image: a button, a separator and a button get image 0, width 6
            // and image 1.
            b.iBitmap = image++;
        }
    }
    m_nCount = count;
    if (count == 0)
        return TRUE;
    return SendMessage(TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) != 0;
}

int CToolBar::CommandToIndex(UINT id) const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TB_COMMANDTOINDEX, id, 0));
}

UINT CToolBar::GetItemID(int index) const
{
    TBBUTTON b{};
    // An index the control does not know gives 0.
    if (!::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b)))
        return 0;
    return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int index, LPRECT rect) const
{
    ::SetRectEmpty(rect);
    ::SendMessageW(m_hWnd, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect));
}

UINT CToolBar::GetButtonStyle(int index) const
{
    TBBUTTON b{};
    if (!::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b)))
        return 0;
    // The enabled state is kept inverted: TBBS_DISABLED is "not enabled".
    return MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
}

// Takes a value in the form GetButtonStyle returns. An enabled, checked button has 1 in the high
// word; flipping the enabled bit turns that into the control's state 5.
void CToolBar::SetButtonStyle(int index, UINT style)
{
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STYLE | TBIF_STATE | TBIF_BYINDEX;
    info.fsStyle = static_cast<BYTE>(LOWORD(style));
    info.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
    // Idle updates call this again and again, so an unchanged style sends nothing and causes no
    // repaint.
    UINT old = GetButtonStyle(index);
    if (old == style)
        return;
    ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    // A wrap change moves buttons: the frame lays out again.
    if ((old ^ style) & TBBS_WRAPPED) {
        // A bar outside any frame has no layout to redo.
        if (CFrameWnd* frame = GetParentFrame())
            frame->DelayRecalcLayout();
    }
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    TBBUTTON b{};
    ::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
    id = (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
    style = MAKELONG(b.fsStyle, b.fsState ^ TBSTATE_ENABLED);
    // For a separator this is its width, the same meaning SetButtonInfo gives the argument.
    image = b.iBitmap;
}

// Replaces command, style, state and image in one message and repaints without comparing with the
// old values.
void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_COMMAND | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE | TBIF_BYINDEX;
    info.idCommand = static_cast<int>(id);
    info.fsStyle = static_cast<BYTE>(LOWORD(style));
    info.fsState = static_cast<BYTE>(HIWORD(style) ^ TBSTATE_ENABLED);
    info.iImage = image;
    if (info.fsStyle & TBSTYLE_SEP) {
        // A separator's image is its width.
        info.dwMask |= TBIF_SIZE;
        info.cx = static_cast<WORD>(image);
    }
    ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    Invalidate();
}

BOOL CToolBar::SetButtonText(int index, LPCWSTR text)
{
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    // The field is not const because the structure also serves for reading; null clears the text.
    info.pszText = const_cast<LPWSTR>(text ? text : L"");
    return ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info)) != 0;
}

CString CToolBar::GetButtonText(int index) const
{
    // Stays empty if the control has no text to give for the index.
    wchar_t text[256] = {};
    TBBUTTONINFOW info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
    info.pszText = text;
    info.cchText = 256;
    ::SendMessageW(m_hWnd, TB_GETBUTTONINFOW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
    return text;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const
{
    // The bar is the control's window; the control class adds no data.
    return *reinterpret_cast<CToolBarCtrl*>(const_cast<CToolBar*>(this));
}

CSize CToolBar::CalcSize(BOOL horizontal) const
{
    // Rows break at wrapped buttons; a wrapped separator adds a gap of two
    // thirds of its width between the rows.
    int count = static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0));
    int rowWidth = 0, maxWidth = 0, height = count > 0 ? m_sizeButton.cy : 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON b{};
        ::SendMessageW(m_hWnd, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
        // A hidden button takes no room, and a wrap set on it starts no row.
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        bool separator = (b.fsStyle & TBSTYLE_SEP) != 0;
        int width = separator ? b.iBitmap : m_sizeButton.cx;
        // In a vertical bar separators add nothing to the width; they count only through the gap
        // at a wrap.
        if (!horizontal && separator)
            width = 0;
        rowWidth += width;
        if (rowWidth > maxWidth)
            maxWidth = rowWidth;
        // A wrap on the last button opens no further row. With 22-pixel buttons, a wrapped
        // separator of width 6 adds 22 and a gap of 4, so two rows are 48 high.
        if ((b.fsState & TBSTATE_WRAP) && i + 1 < count) {
            height += m_sizeButton.cy;
            if (separator)
                height += b.iBitmap * 2 / 3;
            rowWidth = 0;
        }
    }
    return CSize(maxWidth, height);
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal)
{
    CSize size = CalcSize(horizontal);
    CRect inside(0, 0, 0, 0);
    // Taking the borders off an empty rectangle leaves negative extents, so the subtractions below
    // enlarge the size: a border of 1 on both sides gives -2 and adds 2.
    CalcInsideRect(inside, horizontal);
    size.cx -= inside.Width();
    size.cy -= inside.Height();
    if (stretch) {
        // A stretched bar asks for far more than any frame has, in its long direction only.
        if (horizontal)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CToolBar::CalcDynamicLayout(int, DWORD mode)
{
    // The requested length is ignored: rows follow the wrap states already set on the buttons.
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    // One object serves all buttons. Its index drives the loop and also tells Enable and SetCheck
    // which button to change.
    ToolCmdUI state;
    state.m_bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(SendMessage(TB_BUTTONCOUNT));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        UINT style = GetButtonStyle(static_cast<int>(state.m_nIndex));
        // Separators have no command to ask about.
        if (LOWORD(style) & TBSTYLE_SEP)
            continue;
        state.m_nID = GetItemID(static_cast<int>(state.m_nIndex));
        // Drop-down buttons work without a handler of their own.
        state.DoUpdate(target, disableIfNoHandler && !(LOWORD(style) & TBSTYLE_DROPDOWN));
    }
    // The bar's own controls (combo boxes on it) too.
    UpdateDialogControls(target, disableIfNoHandler);
}

INT_PTR CToolBar::OnToolHitTest(CPoint point, TOOLINFOW* ti) const
{
    // The control answers with a negative number for a point on no button, and the base class then
    // looks for something else there.
    int hit = static_cast<int>(::SendMessageW(m_hWnd, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&point)));
    int count = static_cast<int>(::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0));
    if (hit < 0 || hit >= count)
        return CControlBar::OnToolHitTest(point, ti);
    UINT id = GetItemID(hit);
    // -1 tells the caller that there is no tool here, as a button without a command has nothing to
    // describe.
    if (id == ID_SEPARATOR || id == 0)
        return -1;
    // ti may be null when only the id is wanted.
    if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = id;
        GetItemRect(hit, &ti->rect);
        // The text is requested through a notification when the tip is about to show, not looked
        // up at each mouse move.
        ti->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return static_cast<INT_PTR>(id);
}

LRESULT CToolBar::OnPaintMessage(WPARAM wParam, LPARAM lParam)
{
    // Handled at this level so that painting goes to default processing and not to CControlBar's
    // own handler.
    return DefWindowProc(WM_PAINT, wParam, lParam);
}

LRESULT CToolBar::OnEraseBkgndPassOn(WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(WM_ERASEBKGND, wParam, lParam);
}

LRESULT CToolBar::OnNcHitTestMessage(WPARAM, LPARAM)
{
    // Every point counts as client area, so mouse input over the borders reaches the bar as
    // ordinary client messages.
    return HTCLIENT;
}
