/*
 * Lays out a caption band, its buttons and a list window, and translates button clicks into edits
 * of the list. Set-up runs once per window through InitPanel, from WM_CREATE or from subclassing,
 * and buttons can be added only after that. A button's position in m_buttons is its identity:
 * m_keys runs parallel to it and m_buttonCommands maps it to a command. Clicks arrive in OnCommand
 * and go on to OnButtonClicked, which works through the virtual list operations. Adding an entry
 * spans two calls, from AddNewEntry to OnEntryEditEnd, joined by m_bNewItem.
 */
#include "officeui/controls/DARAItemListPanel.h"

#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARAEdit.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/toolbars/DARAKeyHelper.h"

namespace {

// One row per standard button. The bit selects it in AddStandardButtons, the command is what
// OnButtonClicked later looks up, and key with flags forms the shortcut in ACCEL terms. The
// tooltip is a string resource id; one of the two picture ids is taken, depending on
// DARAAllowsHighColorImages.
struct StandardButton {
    UINT bit;
    int command;
    WORD key;
    BYTE flags;
    UINT tooltip;
    UINT pictureHighColor, picture;
};

// The row order is also the order on screen, from left to right, whatever the order of the bits in
// the argument.
const StandardButton kStandardButtons[] = {
    {CDARAItemListPanel::BUTTON_NEW, CDARAItemListPanel::CMD_NEW, VK_INSERT, 0, 16017, 17053, 16929},
    {CDARAItemListPanel::BUTTON_DELETE, CDARAItemListPanel::CMD_DELETE, VK_DELETE, 0, 16020, 17054, 16930},
    {CDARAItemListPanel::BUTTON_UP, CDARAItemListPanel::CMD_UP, VK_UP, FALT, 16021, 17055, 16931},
    {CDARAItemListPanel::BUTTON_DOWN, CDARAItemListPanel::CMD_DOWN, VK_DOWN, FALT, 16022, 17057, 16932},
};

const UINT kItemListPanelRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

}  // namespace

BEGIN_MESSAGE_MAP(CDARAItemListPanel, CStatic)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_REGISTERED_MESSAGE(VUZU_ONSETCONTROLVMMODE, OnSetControlVMMode)
END_MESSAGE_MAP()

CDARAItemListPanel::CDARAItemListPanel()
{
    // The bucket count can be chosen only while the map is empty, hence here, before any button is
    // added.
    m_buttonCommands.InitHashTable(17);
}

CDARAItemListPanel::~CDARAItemListPanel()
{
    // The panel owns the button objects, and GetButton hands out pointers that end with it.
    for (CDARAButton* button : m_buttons)
        delete button;
}

// ---------------------------------------------------------------- set-up

void CDARAItemListPanel::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // Created windows set themselves up on WM_CREATE.
    if (AfxGetWindowBeingCreated() != this)
        InitPanel();
}

int CDARAItemListPanel::OnCreate(LPCREATESTRUCT)
{
    // The static control handles its own creation first; -1 stops the creation before the list
    // window exists.
    if (Default() == -1)
        return -1;
    InitPanel();
    return 0;
}

void CDARAItemListPanel::InitPanel()
{
    ModifyStyle(0, 0x0A);
    // CreateListWindow is pure virtual here, so the derived object must be fully constructed
    // before its window is created or attached.
    if (CreateListWindow())
        ArrangeParts();
}

BOOL CDARAItemListPanel::AddStandardButtons(UINT uiBtns)
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    // Held until the function returns, so both the string loading and the picture loading in
    // AddToolButton happen within it.
    CDARAResourceScope scope;
    for (const StandardButton& b : kStandardButtons) {
        if ((uiBtns & b.bit) == 0)
            continue;
        wchar_t text[256] = {};
        ::LoadStringW(AfxGetResourceHandle(), b.tooltip, text, 256);
        AddToolButton(DARAAllowsHighColorImages() ? b.pictureHighColor : b.picture, text, b.key, b.flags, b.command);
    }
    // A value other than zero here is what lets OnButtonClicked act at all.
    m_uiStandardButtons |= uiBtns;
    return TRUE;
}

BOOL CDARAItemListPanel::AddToolButton(UINT uiImageResId, LPCTSTR lpszTooltip, WORD wKeyAccelerator, BYTE fVirt,
                                       int iButtonCommand)
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    auto* button = new CDARAButton;
    // Ids follow the position, starting at 2: the third button gets 4. OnCommand compares window
    // handles and does not depend on them.
    const UINT id = static_cast<UINT>(m_buttons.size()) + 2;
    if (!button->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, id)) {
        delete button;
        return FALSE;
    }
    button->m_nFlatStyle = CDARAButton::ButtonStyleFlat;
    button->m_bDrawFocus = FALSE;
    button->m_bGrayDisabled = m_bGrayDisabledButtons;
    button->m_bVisualManagerStyle = m_bControlVMMode;
    button->SetImage(uiImageResId);

    CString tooltip = lpszTooltip ? lpszTooltip : L"";
    if (wKeyAccelerator != 0) {
        // FVIRTKEY is added because the key is a virtual key code; the helper only supplies the
        // readable name for the tooltip.
        ACCEL accel{static_cast<BYTE>(fVirt | FVIRTKEY), wKeyAccelerator, 0};
        CString keyName;
        CDARAKeyHelper(&accel).Format(keyName);
        tooltip += L" (" + keyName + L")";
    }
    button->SetTooltip(tooltip);
    button->SizeToContent();
    // The first button sets the size for the whole row; ArrangeParts gives later ones the same
    // width.
    if (m_buttons.empty()) {
        CRect rect;
        button->GetWindowRect(&rect);
        m_sizeButton = rect.Size();
    }
    m_buttons.push_back(button);
    // Example: VK_UP (0x26) with FALT (0x10) is stored as 0x00100026. A button without a shortcut
    // stores 0, which keeps m_keys in step with m_buttons.
    m_keys.push_back(wKeyAccelerator ? (wKeyAccelerator | (static_cast<DWORD>(fVirt) << 16)) : 0);
    // Runs after the push, so the size less one is the new button's index. Command 0 is not
    // stored, and a click on such a button ends at the lookup in OnButtonClicked.
    if (iButtonCommand != 0)
        m_buttonCommands.SetAt(static_cast<int>(m_buttons.size()) - 1, iButtonCommand);
    ArrangeParts();
    return TRUE;
}

HFONT CDARAItemListPanel::GetPanelFont() const
{
    // The panel's own copy comes first, then the parent's font. The result can be null, so callers
    // test it before selecting it.
    if (m_font.GetSafeHandle())
        return static_cast<HFONT>(m_font.GetSafeHandle());
    CWnd* parent = GetParent();
    return parent ? reinterpret_cast<HFONT>(parent->SendMessage(WM_GETFONT)) : nullptr;
}

void CDARAItemListPanel::ArrangeParts()
{
    HWND list = GetListWindow();
    // A size or font change that comes before the list exists ends here; InitPanel calls again
    // once it does.
    if (!::IsWindow(m_hWnd) || !list)
        return;
    CRect client;
    GetClientRect(&client);
    m_rectCaption = client;

    HFONT font = GetPanelFont();
    ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    CClientDC dc(this);
    HGDIOBJ oldFont = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc.GetSafeHdc(), &tm);
    if (oldFont)
        ::SelectObject(dc.GetSafeHdc(), oldFont);

    // The band fits the taller of button and text: with buttons 16 high and text 15 high it is 20,
    // from 15 * 4 / 3.
    const int captionHeight = std::max<int>(m_sizeButton.cy, tm.tmHeight * 4 / 3);
    m_rectCaption.bottom = client.top + captionHeight;

    // Placed from the right edge starting with the last button, so the first one added ends up
    // leftmost. In a client 200 wide with three buttons of 20, x runs 179, 159, 139.
    int x = client.right - m_sizeButton.cx - 1;
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        (*it)->SetWindowPos(nullptr, x, client.top + 1, m_sizeButton.cx, captionHeight - 2,
                            SWP_NOZORDER | SWP_NOACTIVATE);
        x -= m_sizeButton.cx;
    }
    ::SetWindowPos(list, nullptr, client.left, m_rectCaption.bottom, client.Width(),
                   client.bottom - m_rectCaption.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    // Comes last because the columns depend on the list's new width.
    FitListColumns();
}

// ---------------------------------------------------------------- painting and state

BOOL CDARAItemListPanel::OnEraseBkgnd(CDC* pDC)
{
    CDARAGlobals& g = DARAGlobals();
    // Only the band is filled; the list window covers the rest of the client area.
    pDC->FillRect(&m_rectCaption, m_bControlVMMode ? &g.m_brBarFace : &g.m_brFace);
    return TRUE;
}

void CDARAItemListPanel::OnPaint()
{
    CPaintDC dc(this);
    CDARAGlobals& g = DARAGlobals();
    const COLORREF shadow = m_bControlVMMode ? g.m_clrBarShadow : g.m_clrShadow;
    const COLORREF highlight = m_bControlVMMode ? g.m_clrBarHighlight : g.m_clrHighlight;
    dc.Draw3dRect(&m_rectCaption, shadow, highlight);

    CString caption = m_strCaption;
    // Without a caption from WM_SETTEXT the window text is read at each paint, for example the
    // text given at creation.
    if (m_bDefaultCaption)
        GetWindowText(caption);
    COLORREF text = m_bControlVMMode ? g.m_clrBarText : g.m_clrButtonText;
    if (!IsWindowEnabled())
        text = g.m_clrGrayText;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    HFONT font = GetPanelFont();
    HGDIOBJ oldFont = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    CRect rectText = m_rectCaption;
    rectText.DeflateRect(5, 0);
    dc.DrawText(caption, &rectText, DT_SINGLELINE | DT_VCENTER);
    if (oldFont)
        ::SelectObject(dc.GetSafeHdc(), oldFont);
}

LRESULT CDARAItemListPanel::OnSetText(WPARAM, LPARAM lParam)
{
    const auto* text = reinterpret_cast<LPCWSTR>(lParam);
    if (text && *text) {
        m_strCaption = text;
        m_bDefaultCaption = FALSE;
    } else {
        m_bDefaultCaption = TRUE;
        m_strCaption.Empty();
    }
    RedrawWindow(nullptr, nullptr, kItemListPanelRedraw);
    return Default();
}

LRESULT CDARAItemListPanel::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    Default();
    if (HFONT font = reinterpret_cast<HFONT>(wParam)) {
        // The font is copied through its description, so the sender may delete its handle
        // afterwards. A null handle keeps the earlier copy.
        LOGFONTW lf{};
        ::GetObjectW(font, sizeof(lf), &lf);
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&lf);
    }
    if (::IsWindow(m_hWnd)) {
        ArrangeParts();
        if (LOWORD(lParam)) {
            Invalidate();
            UpdateWindow();
        }
    }
    return 0;
}

LRESULT CDARAItemListPanel::OnGetFont(WPARAM, LPARAM)
{
    // Returns the panel's own copy only, thus null until a font was set, even while painting uses
    // the parent's.
    return reinterpret_cast<LRESULT>(m_font.GetSafeHandle());
}

void CDARAItemListPanel::OnSize(UINT, int, int)
{
    Default();
    ArrangeParts();
}

void CDARAItemListPanel::OnSetFocus(CWnd*)
{
    if (HWND list = GetListWindow())
        ::SetFocus(list);
}

void CDARAItemListPanel::OnEnable(BOOL bEnable)
{
    Default();
    for (CDARAButton* button : m_buttons) {
        // With the whole panel disabled the buttons always look grey; once it is enabled again the
        // owner's choice applies.
        button->m_bGrayDisabled = bEnable ? m_bGrayDisabledButtons : TRUE;
        // Enabling reaches every button, so an owner that wants one disabled has to disable it
        // again afterwards.
        button->EnableWindow(bEnable);
    }
    if (HWND list = GetListWindow())
        ::EnableWindow(list, bEnable);
    RedrawWindow(nullptr, nullptr, kItemListPanelRedraw);
}

UINT CDARAItemListPanel::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

LRESULT CDARAItemListPanel::OnSetControlVMMode(WPARAM wParam, LPARAM)
{
    m_bControlVMMode = static_cast<BOOL>(wParam);
    for (CDARAButton* button : m_buttons) {
        // Buttons added later pick up the mode in AddToolButton.
        button->m_bVisualManagerStyle = m_bControlVMMode;
        button->RedrawWindow();
    }
    return 0;
}

// ---------------------------------------------------------------- operations

BOOL CDARAItemListPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (reinterpret_cast<HWND>(lParam) == m_buttons[i]->GetSafeHwnd()) {
            // The click moved the focus to the button; it goes back to the list before the command
            // runs, so that an edit starts from there.
            if (HWND list = GetListWindow())
                ::SetFocus(list);
            OnButtonClicked(static_cast<int>(i));
            return TRUE;
        }
    return CStatic::OnCommand(wParam, lParam);
}

void CDARAItemListPanel::OnButtonClicked(int iButton)
{
    if (m_uiStandardButtons == 0)
        return;
    int command = 0;
    // The commands are negative, so CMD_NEW (-11) is the upper bound and CMD_DOWN (-14) the lower.
    // An owner's command such as 5 fails the first comparison and is left to an override.
    if (!m_buttonCommands.Lookup(iButton, command) || command > CMD_NEW || command < CMD_DOWN)
        return;
    const int current = GetCurrentEntry();
    switch (command) {
    case CMD_DELETE:
        if (current >= 0 && CanDeleteEntry(current))
            DeleteEntry(current);
        return;
    case CMD_NEW: AddNewEntry(); return;
    default: break;
    }
    const BOOL up = command == CMD_UP;
    // No current entry, or one already at the end it should move towards, leaves the list as it
    // is.
    if (current < 0 || (up && current == 0) || (!up && current + 1 >= GetEntryCount()))
        return;
    SendMessage(WM_SETREDRAW, FALSE);
    // Text and data must be read before the entry is deleted, since the move is a deletion
    // followed by an insertion. A derived DeleteEntry therefore runs for moves too, without
    // CanDeleteEntry being asked.
    const CString text = GetEntryText(current);
    const DWORD_PTR data = GetEntryData(current);
    DeleteEntry(current);
    // The index counts after the deletion. Moving B down in A B C D leaves A C D, and inserting at
    // 2 gives A C B D.
    const int moved = InsertEntry(text, data, up ? current - 1 : current + 1);
    SetCurrentEntry(moved);
    SendMessage(WM_SETREDRAW, TRUE);
    // Changes made while redrawing was off were not painted, so the whole list is marked for
    // repainting.
    if (HWND list = GetListWindow())
        ::InvalidateRect(list, nullptr, TRUE);
    if (up)
        OnEntryMovedUp(moved);
    else
        OnEntryMovedDown(moved);
}

UINT CDARAItemListPanel::OnListKey(UINT uiVirtKey, UINT uiFlags)
{
    const int current = GetCurrentEntry();
    // Space or F2 without modifier flags starts editing the current entry; other keys return their
    // character, or 0 when they have none.
    if (uiFlags == 0 && current >= 0 && (uiVirtKey == VK_SPACE || uiVirtKey == VK_F2))
        return BeginEntryEdit(current);
    return ::MapVirtualKeyW(uiVirtKey, MAPVK_VK_TO_CHAR);
}

BOOL CDARAItemListPanel::AddNewEntry()
{
    const int index = InsertEntry(L"", 0, -1);
    if (index < 0)
        return FALSE;
    // Set before the edit begins, because OnEntryEditEnd relies on it to tell a new entry from a
    // renamed one. That method works on the current entry, so BeginEntryEdit has to make this
    // index current.
    m_bNewItem = TRUE;
    return BeginEntryEdit(index);
}

void CDARAItemListPanel::OnEntryEditEnd(LPCTSTR lpszText)
{
    const int current = GetCurrentEntry();
    if (current < 0) {
        m_bNewItem = FALSE;
        return;
    }
    // Empty or null text leaves an existing entry unchanged but removes a new one, so a cancelled
    // addition leaves no blank entry behind.
    if (lpszText && *lpszText) {
        SetEntryText(current, lpszText);
        if (m_bNewItem)
            OnEntryAdded(current);
        else
            OnEntryRenamed(current);
    } else if (m_bNewItem) {
        DeleteEntry(current);
    }
    // Cleared on every way out, or the next rename would be reported as an addition.
    m_bNewItem = FALSE;
}
