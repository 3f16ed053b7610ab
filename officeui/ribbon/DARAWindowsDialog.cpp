/*
 * Builds a dialog over the children of an MDI frame and applies commands to the windows selected
 * in its list. The constructor writes the dialog template into m_template, and DoModal or
 * CreateModeless passes that memory on. Once the controls exist, Refresh fills the list, selects
 * the active child and sets the buttons. Each row carries its HWND as item data, and the actions
 * get from row to window through ItemWindow. Saving, closing and minimizing end in another
 * Refresh, activating ends the dialog, and tiling or cascading leaves the list as it is.
 */
#include "officeui/ribbon/DARAWindowsDialog.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARAWindowsDialog, CDARADialog)

BEGIN_MESSAGE_MAP(CDARAWindowsDialog, CDARADialog)
    ON_WM_DRAWITEM()
    ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

namespace {

// A dialog template in memory: the header, then each item DWORD-aligned.
class TemplateWriter {
public:
    // Item judges DWORD alignment by the number of words so far, so the template has to start at
    // word 0 of an empty vector.
    explicit TemplateWriter(std::vector<WORD>& words) : m_words(words) { m_words.clear(); }

    // Writes the header in the order the system reads it. With the caption L"Windows" it takes 4 +
    // 1 + 4 + 2 + 8 + 1 + 13 = 33 words, so the first Item adds one padding word and starts at
    // word 34.
    void Dialog(LPCWSTR caption, short cx, short cy)
    {
        const DWORD style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        Dword(style);
        Dword(0);  // extended style
        m_count = m_words.size();
        m_words.push_back(0);  // items, counted as they come
        for (short v : {short(0), short(0), cx, cy})
            m_words.push_back(static_cast<WORD>(v));
        m_words.push_back(0);  // no menu
        m_words.push_back(0);  // the dialog class
        Text(caption);
        // The point size and the face name are expected here only because the style has
        // DS_SETFONT; flag and data must stay together.
        m_words.push_back(8);
        Text(L"MS Shell Dlg");
    }

    // Must come after Dialog, because it raises the item count that Dialog placed at m_count.
    void Item(WORD atom, UINT id, DWORD style, LPCWSTR text, short x, short y, short cx, short cy)
    {
        if (m_words.size() % 2)
            m_words.push_back(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (short v : {x, y, cx, cy})
            m_words.push_back(static_cast<WORD>(v));
        m_words.push_back(static_cast<WORD>(id));
        // 0xFFFF tells the system that the next word is a predefined class atom and not the start
        // of a class name.
        m_words.push_back(0xFFFF);
        m_words.push_back(atom);
        Text(text);
        m_words.push_back(0);  // no creation data
        ++m_words[m_count];
    }

private:
    void Dword(DWORD value)
    {
        m_words.push_back(LOWORD(value));
        m_words.push_back(HIWORD(value));
    }
    void Text(LPCWSTR text)
    {
        for (; *text; ++text)
            m_words.push_back(static_cast<WORD>(*text));
        m_words.push_back(0);
    }
    std::vector<WORD>& m_words;
    // An index and not a pointer, since push_back may move the words.
    size_t m_count = 0;
};

constexpr WORD kButton = 0x0080, kListBox = 0x0083;

// Registered when the program starts, so that the main window knows the
// number before any dialog sends it.
const UINT s_uiWindowHelp = ::RegisterWindowMessageW(L"WINDOW_HELP");

}  // namespace

CDARAWindowsDialog::CDARAWindowsDialog(CDARAMDIFrameWnd* pMDIFrame, BOOL bHelpButton)
    : CDARADialog(0U, pMDIFrame), m_pMDIFrame(pMDIFrame)
{
    TemplateWriter writer(m_template);
    writer.Dialog(L"Windows", 260, 166);
    // Without LBS_SORT, AddString appends, so rows keep the order in which the windows are found.
    // LBS_HASSTRINGS lets the list store the titles and leaves the item data free for the HWND.
    writer.Item(kListBox, IdList,
                LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL |
                    WS_HSCROLL | WS_BORDER | WS_TABSTOP,
                L"", 7, 7, 180, 152);
    const struct {
        UINT id;
        LPCWSTR text;
        DWORD style;
    } buttons[] = {
        {IdActivate, L"&Activate", BS_DEFPUSHBUTTON}, {IDOK, L"OK", BS_PUSHBUTTON},
        {IdSave, L"&Save", BS_PUSHBUTTON},            {IdClose, L"&Close Window(s)", BS_PUSHBUTTON},
        {IdCascade, L"C&ascade", BS_PUSHBUTTON},      {IdTileHorz, L"Tile &Horizontally", BS_PUSHBUTTON},
        {IdTileVert, L"Tile &Vertically", BS_PUSHBUTTON}, {IdMinimize, L"&Minimize", BS_PUSHBUTTON},
    };
    // Rows are 17 units apart: the eight buttons start at 7 to 126, and the help button, if
    // wanted, at 143, ending at 157 of the 166 units.
    short y = 7;
    for (const auto& button : buttons) {
        writer.Item(kButton, button.id, button.style | WS_TABSTOP, button.text, 193, y, 60, 14);
        y += 17;
    }
    if (bHelpButton)
        writer.Item(kButton, IdHelp, BS_PUSHBUTTON | WS_TABSTOP, L"&Help", 193, y, 60, 14);
}

CDARAWindowsDialog::~CDARAWindowsDialog() = default;

UINT CDARAWindowsDialog::GetHelpMessage()
{
    return s_uiWindowHelp;
}

// The template is passed by pointer, so m_template must not change while the dialog is being
// created.
INT_PTR CDARAWindowsDialog::DoModal()
{
    if (!InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(m_template.data()), m_pParentWnd))
        return -1;
    return CDARADialog::DoModal();
}

BOOL CDARAWindowsDialog::CreateModeless(CWnd* pParent)
{
    return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(m_template.data()), pParent ? pParent : m_pParentWnd);
}

BOOL CDARAWindowsDialog::OnInitDialog()
{
    CDARADialog::OnInitDialog();
    // The list must be attached before Refresh, which works through m_wndList.
    m_wndList.SubclassDlgItem(IdList, this);
    Refresh();
    return TRUE;
}

// Null when there is no frame or its window does not exist; callers then have no children to list
// or arrange.
HWND CDARAWindowsDialog::GetMDIClient() const
{
    return m_pMDIFrame && m_pMDIFrame->GetSafeHwnd() ? m_pMDIFrame->m_hWndMDIClient : nullptr;
}

HWND CDARAWindowsDialog::ItemWindow(int nIndex) const
{
    return reinterpret_cast<HWND>(m_wndList.GetItemData(nIndex));
}

// The order matters: SelectActive looks for the item data that FillWindowList stores, and
// UpdateButtons reads the selection and both disabled lists.
void CDARAWindowsDialog::Refresh()
{
    FillWindowList();
    SelectActive();
    UpdateButtons();
}

// Walks the client's children from the top of the Z order down, so the first row is the topmost
// listed window. The flag and both disabled lists are rebuilt in the same pass and always describe
// the current rows.
void CDARAWindowsDialog::FillWindowList()
{
    m_wndList.SetRedraw(FALSE);
    m_wndList.ResetContent();
    CClientDC dc(&m_wndList);
    // Titles are measured in the dialog's font; a fresh DC would measure with the system font.
    CFont* old = dc.SelectObject(GetFont());
    int widest = 0;
    m_bMDIActions = TRUE;
    m_lstCloseDisabled.RemoveAll();
    m_lstSaveDisabled.RemoveAll();
    const HWND client = GetMDIClient();
    for (HWND child = client ? ::GetWindow(client, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // FromHandlePermanent yields null for a window that has no lasting CWnd, so such children
        // are skipped along with other classes.
        auto* frame = DYNAMIC_DOWNCAST(CDARAMDIChildWnd, CWnd::FromHandlePermanent(child));
        if (!frame || !frame->CanShowOnWindowsList())
            continue;
        wchar_t title[256] = {};
        ::GetWindowTextW(child, title, 256);
        const int index = m_wndList.AddString(title);
        widest = std::max(widest, (int)dc.GetTextExtent(title).cx);
        m_wndList.SetItemData(index, reinterpret_cast<DWORD_PTR>(child));
        if (frame->IsReadOnly())
            m_lstSaveDisabled.AddTail(child);
        // One listed window without a system menu turns off tiling, cascading and minimizing for
        // the whole list. That window is not entered in m_lstCloseDisabled.
        HMENU system = (frame->GetStyle() & WS_SYSMENU) ? ::GetSystemMenu(child, FALSE) : nullptr;
        if (!system) {
            m_bMDIActions = FALSE;
            continue;
        }
        // GetMenuState gives -1 when the menu has no close item, which counts as disabled.
        const UINT state = ::GetMenuState(system, SC_CLOSE, MF_BYCOMMAND);
        if (state == (UINT)-1 || (state & (MFS_GRAYED | MFS_DISABLED)))
            m_lstCloseDisabled.AddTail(child);
    }
    m_wndList.SetHorizontalExtent(::GetSystemMetrics(SM_CXVSCROLL) + widest + 30);
    dc.SelectObject(old);
    m_wndList.SetRedraw(TRUE);
    m_wndList.Invalidate();
}

void CDARAWindowsDialog::SelectActive()
{
    const int count = m_wndList.GetCount();
    if (count <= 0)
        return;
    m_wndList.SetRedraw(FALSE);
    // A first index above the last makes the list box deselect the range: with four rows, 3 and 0
    // clear them all.
    m_wndList.SendMessage(LB_SELITEMRANGEEX, count - 1, 0);
    const HWND client = GetMDIClient();
    const HWND active = client ? reinterpret_cast<HWND>(::SendMessageW(client, WM_MDIGETACTIVE, 0, 0)) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (ItemWindow(i) == active) {
            m_wndList.SetSel(i, TRUE);
            break;
        }
    }
    m_wndList.SetRedraw(TRUE);
    m_wndList.Invalidate();
}

void CDARAWindowsDialog::UpdateButtons()
{
    const int selected = m_wndList.GetSelCount();
    // Close needs every selected window to close; Save needs one that saves
    // before the first that cannot close.
    BOOL close = selected > 0, save = FALSE;
    // The walk stops after the first window that cannot close, but that window is still tested for
    // saving. If A is read-only, B cannot close and C follows, B clears close and may set save,
    // and C is not looked at.
    for (int i = 0; i < m_wndList.GetCount() && close; ++i) {
        if (m_wndList.GetSel(i) <= 0)
            continue;
        const HWND window = ItemWindow(i);
        if (m_lstCloseDisabled.Find(window))
            close = FALSE;
        if (!m_lstSaveDisabled.Find(window))
            save = TRUE;
    }
    auto enable = [this](UINT id, BOOL on) {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(on);
    };
    enable(IdClose, close);
    enable(IdSave, save);
    const BOOL arrange = m_bMDIActions && selected > 1;
    enable(IdTileHorz, arrange);
    enable(IdTileVert, arrange);
    enable(IdCascade, arrange);
    enable(IdMinimize, m_bMDIActions && selected > 0);
    enable(IdActivate, selected == 1);
}

// Notifications from the list end here. Button clicks without a case, such as IDOK, go on to the
// base class.
BOOL CDARAWindowsDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IdList) {
        if (code == LBN_DBLCLK)
            OnActivate();
        else if (code == LBN_SELCHANGE)
            UpdateButtons();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IdActivate:
            OnActivate();
            return TRUE;
        case IdSave:
            OnSave();
            return TRUE;
        case IdClose:
            OnCloseWindows();
            return TRUE;
        case IdMinimize:
            OnMinimize();
            return TRUE;
        case IdCascade:
            OnCascade();
            return TRUE;
        case IdTileHorz:
            OnTileHorz();
            return TRUE;
        case IdTileVert:
            OnTileVert();
            return TRUE;
        case IdHelp:
            OnHelp();
            return TRUE;
        default:
            break;
        }
    }
    return CDARADialog::OnCommand(wParam, lParam);
}

// Works only with exactly one selected row, which a double-click can also reach without the
// button.
void CDARAWindowsDialog::OnActivate()
{
    if (m_wndList.GetSelCount() != 1)
        return;
    int index = -1;
    m_wndList.GetSelItems(1, &index);
    const HWND window = index >= 0 ? ItemWindow(index) : nullptr;
    const HWND client = GetMDIClient();
    if (!window || !client)
        return;
    // WM_MDIACTIVATE does not restore a minimized child, so that is done first. The structure's
    // length must be set before GetWindowPlacement.
    WINDOWPLACEMENT placement{sizeof(placement)};
    if (::GetWindowPlacement(window, &placement) && placement.showCmd == SW_SHOWMINIMIZED)
        ::ShowWindow(window, SW_RESTORE);
    ::SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    EndDialog(IDOK);
}

void CDARAWindowsDialog::OnSave()
{
    for (int i = 0; i < m_wndList.GetCount(); ++i) {
        if (m_wndList.GetSel(i) <= 0)
            continue;
        const HWND window = ItemWindow(i);
        if (m_lstSaveDisabled.Find(window))
            continue;
        auto* frame = DYNAMIC_DOWNCAST(CFrameWnd, CWnd::FromHandlePermanent(window));
        if (CDocument* document = frame ? frame->GetActiveDocument() : nullptr)
            document->DoFileSave();
    }
    Refresh();
}

// Goes from the last row to the first, so the lowest windows close first. The rows stay untouched
// until Refresh, which keeps the indexes valid while windows vanish. SendMessage returns only
// after the window has handled WM_CLOSE, so its refusal can be seen at once.
void CDARAWindowsDialog::OnCloseWindows()
{
    const HWND client = GetMDIClient();
    m_wndList.SetRedraw(FALSE);
    for (int i = m_wndList.GetCount() - 1; i >= 0 && client; --i) {
        if (m_wndList.GetSel(i) <= 0)
            continue;
        const HWND window = ItemWindow(i);
        ::SendMessageW(window, WM_CLOSE, 0, 0);
        // A window that refused to close ends the walk.
        if (::IsWindow(window) && ::GetParent(window) == client)
            break;
    }
    m_wndList.SetRedraw(TRUE);
    Refresh();
}

void CDARAWindowsDialog::OnMinimize()
{
    m_wndList.SetRedraw(FALSE);
    for (int i = m_wndList.GetCount() - 1; i >= 0; --i)
        if (m_wndList.GetSel(i) > 0)
            ::ShowWindow(ItemWindow(i), SW_MINIMIZE);
    m_wndList.SetRedraw(TRUE);
    Refresh();
}

void CDARAWindowsDialog::OnTileHorz()
{
    MDIMessage(WM_MDITILE, MDITILE_HORIZONTAL);
}

void CDARAWindowsDialog::OnTileVert()
{
    MDIMessage(WM_MDITILE, MDITILE_VERTICAL);
}

void CDARAWindowsDialog::OnCascade()
{
    MDIMessage(WM_MDICASCADE, 0);
}

// Tiling and cascading leave minimized children out, so the unselected ones are minimized first.
// With two of three windows selected, those two share the client area.
void CDARAWindowsDialog::MDIMessage(UINT uMsg, WPARAM wParam)
{
    const HWND client = GetMDIClient();
    if (!client || m_wndList.GetCount() <= 0)
        return;
    // Only one window can be locked at a time; when the lock fails, there is nothing of ours to
    // release.
    const BOOL locked = ::LockWindowUpdate(client);
    for (int i = m_wndList.GetCount() - 1; i >= 0; --i)
        ::ShowWindow(ItemWindow(i), m_wndList.GetSel(i) > 0 ? SW_RESTORE : SW_MINIMIZE);
    ::SendMessageW(client, uMsg, wParam, 0);
    if (locked)
        ::LockWindowUpdate(nullptr);
}

void CDARAWindowsDialog::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (nIDCtl != IdList) {
        CDARADialog::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    const DRAWITEMSTRUCT& item = *lpDrawItemStruct;
    // An empty list that has the focus asks for item -1, which has no text or window.
    if ((int)item.itemID < 0)
        return;
    CDC* pDC = CDC::FromHandle(item.hDC);
    CDARAGlobals& g = DARAGlobals();
    const BOOL selected = (item.itemState & ODS_SELECTED) != 0;
    CBrush* brush = selected ? &g.m_brSelection : &g.m_brWindow;
    const COLORREF text = selected ? g.m_clrSelectionText : g.m_clrWindowText;
    CRect rect = item.rcItem;
    if (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
        pDC->FillRect(&rect, brush);
    const int height = rect.Height();
    pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->SetTextColor(text);
    CString title;
    m_wndList.GetText((int)item.itemID, title);
    CRect rectText = rect;
    // Leaves room for a square icon as high as the row: at height 16 the icon covers 2 to 18 and
    // the text starts at 20. The indent stays when the class has no small icon.
    rectText.left += height + 4;
    pDC->DrawText(title, &rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    pDC->SetTextColor(oldText);
    const HWND window = reinterpret_cast<HWND>(item.itemData);
    if (HICON icon = window ? reinterpret_cast<HICON>(::GetClassLongPtrW(window, GCLP_HICONSM)) : nullptr)
        ::DrawIconEx(item.hDC, rect.left + 2, rect.top, icon, height, height, 0, nullptr, DI_NORMAL);
    // The focus rectangle is drawn by XOR, so the same call shows it and, drawn again, removes it.
    if (item.itemAction & ODA_FOCUS)
        pDC->DrawFocusRect(&rect);
}

// The main window gets this dialog's pointer in lParam, and SendMessage waits until it has
// answered.
void CDARAWindowsDialog::OnHelp()
{
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->SendMessage(GetHelpMessage(), 0, reinterpret_cast<LPARAM>(this));
}

BOOL CDARAWindowsDialog::OnHelpInfo(HELPINFO*)
{
    OnHelp();
    return FALSE;
}

LRESULT CDARAWindowsDialog::OnHelpMessage(WPARAM, LPARAM lParam)
{
    return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
}
