/*
 * Builds a check-box tree from backslash-separated paths, draws its own labels over the standard
 * painting and reports selections to the step. InsertFolderPath finds or adds one item per level,
 * and GetItemPath climbs back up to rebuild the path used for notifications and for collecting
 * ticked folders. The mouse handlers act before the base class does, so they see a box as it was
 * before the click, whereas OnKeyUp sees the state after the key press. Notifications are sent
 * synchronously, so the step has finished with them before the handler continues.
 */
#include "FolderTreeCtrl.h"

#include "StepInputFilter.h"

#include <vector>

const wchar_t CFolderTreeCtrl::kRootText[] = L"GroupWise Mailbox";
const wchar_t CFolderTreeCtrl::kRootPrefix[] = L"GroupWise Mailbox\\";

namespace {

// Component i of a path: the text between the i-th and the (i+1)-th backslash.
CString PathComponent(const CString& path, int index) {
  // For index 1 of "GroupWise Mailbox\Mailbox\Inbox\" start becomes 18 and end 25, giving
  // "Mailbox". The index must stay below the number of backslashes: a failed Find returns -1,
  // which would put start back at 0.
  int start = 0;
  for (int i = 0; i < index; ++i) start = path.Find(L'\\', start) + 1;
  int end = path.Find(L'\\', start);
  return path.Mid(start, end < 0 ? path.GetLength() - start : end - start);
}
}  // namespace

BEGIN_MESSAGE_MAP(CFolderTreeCtrl, CTreeCtrl)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYUP()
  ON_WM_CONTEXTMENU()
  ON_COMMAND(ID_UNSELECT_CHILD_FOLDERS, OnUnselectChildFolders)
  ON_NOTIFY_REFLECT(NM_RCLICK, OnRightClick)
END_MESSAGE_MAP()

BOOL CFolderTreeCtrl::PreCreateWindow(CREATESTRUCTW& cs) {
  // Check boxes asked for at creation are set up by the tree at its first painting, which
  // unticks every folder inserted before: they are switched on once the tree exists instead.
  m_bCheckBoxesAfterCreation = (cs.style & TVS_CHECKBOXES) != 0;
  cs.style &= ~static_cast<LONG>(TVS_CHECKBOXES);
  return CTreeCtrl::PreCreateWindow(cs);
}

int CFolderTreeCtrl::OnCreate(LPCREATESTRUCTW create) {
  if (CTreeCtrl::OnCreate(create) == -1) return -1;
  if (m_bCheckBoxesAfterCreation) ModifyStyle(0, TVS_CHECKBOXES);
  return 0;
}

HTREEITEM CFolderTreeCtrl::InsertFolderPath(const CString& path, int image, int itemCount) {
  CString full = CString(kRootPrefix) + path;
  // Only components closed by a backslash are counted: "Mailbox\Inbox\" makes three levels with
  // the root, while "Mailbox\Inbox" stops at "Mailbox".
  int n = 0;
  for (int i = 0; i < full.GetLength(); ++i)
    if (full[i] == L'\\') ++n;
  HTREEITEM parent = TVI_ROOT;
  for (int i = 0; i < n; ++i) parent = FindOrInsertChild(PathComponent(full, i), parent, image, itemCount);
  return parent;
}

HTREEITEM CFolderTreeCtrl::FindOrInsertChild(const CString& text, HTREEITEM parent, int image, int itemCount) {
  HTREEITEM child = parent == TVI_ROOT ? GetRootItem() : GetChildItem(parent);
  // The match is exact, case included, and among siblings only. An item already there keeps its
  // image, count and tick, so listing a path twice adds nothing.
  for (; child; child = GetNextSiblingItem(child))
    if (GetItemText(child) == text) return child;
  const bool root = text == kRootText;
  if (root) image = itemCount = 0;
  HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0,
                              static_cast<LPARAM>(itemCount), parent, TVI_LAST);
  // After a failed insert the path's remaining components are hung from this same parent.
  if (!item) return parent;
  SetCheck(item, TRUE);
  // Adding a child ticks its direct parent again, even if that had been unticked; higher ancestors
  // are left alone.
  if (parent != TVI_ROOT) SetCheck(parent, TRUE);
  if (HTREEITEM top = GetRootItem()) Expand(top, TVE_EXPAND);
  return item;
}

CString CFolderTreeCtrl::GetItemPath(HTREEITEM item) const {
  CString path;
  // Text is put in front while climbing: "Inbox\", then "Mailbox\Inbox\", then the same with the
  // root's prefix, which is cut below. A null item gives an empty path.
  for (; item; item = GetParentItem(item)) path = GetItemText(item) + L"\\" + path;
  // Only the root's own component goes: a folder that happens to carry the root's name
  // further down keeps its place in the engine path.
  const int prefix = static_cast<int>(wcslen(kRootPrefix));
  if (path.Left(prefix) == kRootPrefix) path = path.Mid(prefix);
  return path;
}

void CFolderTreeCtrl::CollectCheckedFolders(CStringArray& paths) const {
  // Depth-first walk with an explicit stack. Siblings are pushed in reverse so that the first one
  // is popped first, which gives display order; collapsed branches are visited too. The root's
  // path is empty, so its tick adds nothing.
  std::vector<HTREEITEM> pending;
  for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) pending.push_back(top);
  std::vector<HTREEITEM> order(pending.rbegin(), pending.rend());
  while (!order.empty()) {
    HTREEITEM item = order.back();
    order.pop_back();
    if (GetCheck(item)) {
      CString path = GetItemPath(item);
      if (!path.IsEmpty()) paths.Add(path);
    }
    std::vector<HTREEITEM> children;
    for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c)) children.push_back(c);
    order.insert(order.end(), children.rbegin(), children.rend());
  }
}

bool CFolderTreeCtrl::IsAddressBookSelected() const {
  HTREEITEM selected = GetSelectedItem();
  // Only the selected item and its direct parent are looked at, so a folder two levels below
  // "Contacts" does not count.
  for (HTREEITEM item : {selected, selected ? GetParentItem(selected) : nullptr}) {
    if (!item) continue;
    CString label = GetItemText(item);
    if (label == L"Contacts" || label == L"All AddressBook Contacts") return true;
  }
  return false;
}

void CFolderTreeCtrl::SetChildrenCheck(HTREEITEM item, BOOL checked) {
  // Null is accepted because the menu command passes m_hContextItem, which starts as null.
  if (!item) return;
  for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
    SetChildrenCheck(child, checked);
    SetCheck(child, checked);
  }
}

CWnd* CFolderTreeCtrl::GetPage() const {
  CWnd* parent = GetParent();
  CWnd* grand = parent ? parent->GetParent() : nullptr;
  return grand ? grand : parent;
}

void CFolderTreeCtrl::SendFolderSelected(const CString& path) {
  CWnd* page = GetPage();
  // The root has an empty path and is never reported here; a click on it sends
  // WM_MAILBOX_ROOT_SELECTED instead.
  if (!page || path.IsEmpty()) return;
  // A copy of the whole path, however long: the step reads it during the call.
  std::wstring copy(path.GetString());
  page->SendMessage(WM_FOLDER_SELECTED, reinterpret_cast<WPARAM>(copy.c_str()), 0);
}

void CFolderTreeCtrl::RepaintPanes() {
  // The step's item list and preview follow the tree's selection.
  if (CWnd* page = GetPage())
    ::RedrawWindow(page->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  // No erase is needed, since PaintTree fills the background in its own bitmap.
  Invalidate(FALSE);
}

BOOL CFolderTreeCtrl::PreTranslateMessage(MSG* msg) {
  // Returning TRUE drops the message before it is dispatched, so none of the handlers below run
  // for it.
  if (!m_bReady && IsInputWhileWaiting(*msg)) return TRUE;
  return CTreeCtrl::PreTranslateMessage(msg);
}

void CFolderTreeCtrl::OnLButtonDown(UINT flags, CPoint point) {
  UINT where = 0;
  HTREEITEM item = HitTest(point, &where);
  if (item && (where & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMBUTTON | TVHT_ONITEMRIGHT))) {
    // Selecting now, ahead of the base class, lets the step find the new selection already in
    // place when the message reaches it.
    SelectItem(item);
    if (item == GetRootItem()) {
      if (CWnd* page = GetPage()) page->SendMessage(WM_MAILBOX_ROOT_SELECTED, 0, 0);
    } else {
      SendFolderSelected(GetItemPath(item));
    }
  } else if (item && (where & TVHT_ONITEMSTATEICON)) {
    // The click toggles the box itself; its sub-folders take the state it is about to get.
    SetChildrenCheck(item, !GetCheck(item));
  }
  RepaintPanes();
  // The base class comes last because it toggles the box: had it run first, GetCheck above would
  // return the new state and the sub-folders would get the opposite one.
  CTreeCtrl::OnLButtonDown(flags, point);
}

void CFolderTreeCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  // A second click on a box that comes quickly arrives as a double click; the tree toggles the
  // box for it too, so the sub-folders follow it as they follow a single click.
  UINT where = 0;
  HTREEITEM item = HitTest(point, &where);
  if (item && (where & TVHT_ONITEMSTATEICON)) SetChildrenCheck(item, !GetCheck(item));
  CTreeCtrl::OnLButtonDblClk(flags, point);
}

void CFolderTreeCtrl::OnKeyUp(UINT ch, UINT repeat, UINT flags) {
  HTREEITEM selected = GetSelectedItem();
  // The range runs through Page Up, Page Down, End, Home and the four arrows. The tree moved its
  // selection when the key went down, so the selected item is already the new one.
  if (ch >= VK_PRIOR && ch <= VK_DOWN) {
    CString path = selected ? GetItemPath(selected) : CString();
    if (!path.IsEmpty()) SendFolderSelected(path);
    RepaintPanes();
  } else if (ch == VK_SPACE && selected && GetCheck(selected)) {
    // Space spreads a tick only; unticking leaves the sub-folders as they are.
    SetChildrenCheck(selected, TRUE);
  }
  CTreeCtrl::OnKeyUp(ch, repeat, flags);
}

void CFolderTreeCtrl::OnContextMenu(CWnd*, CPoint point) {
  // A menu asked for from the keyboard carries -1, -1, so the last message's cursor position is
  // used. The casts to short keep coordinates negative on a monitor left of or above the primary
  // one.
  if (point.x == -1 && point.y == -1) {
    DWORD at = ::GetMessagePos();
    point = CPoint(static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at)));
  }
  CPoint client = point;
  ScreenToClient(&client);
  HTREEITEM item = HitTest(client);
  if (!item) return;
  // The menu command arrives without an item, so it is remembered here; the right-clicked folder
  // need not be the selected one.
  m_hContextItem = item;
  CMenu menu;
  menu.LoadMenu(IDR_FOLDER_TREE_MENU);
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
}

void CFolderTreeCtrl::OnUnselectChildFolders() { SetChildrenCheck(m_hContextItem, FALSE); }

void CFolderTreeCtrl::OnRightClick(NMHDR*, LRESULT* result) {
  DWORD at = ::GetMessagePos();
  // The packed screen position has the layout WM_CONTEXTMENU expects. The nonzero result tells the
  // tree to skip its default handling.
  SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), static_cast<LPARAM>(at));
  *result = 1;
}

void CFolderTreeCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect clip;
  dc.GetClipBox(&clip);
  PaintTree(&dc, clip);
}

LRESULT CFolderTreeCtrl::OnPrintClient(WPARAM wParam, LPARAM) {
  CRect client;
  GetClientRect(&client);
  PaintTree(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client);
  return 0;
}

void CFolderTreeCtrl::PaintTree(CDC* dc, const CRect& clip) {
  CRect client;
  GetClientRect(&client);
  CDC memory;
  // Everything is drawn into a bitmap the size of the client area and copied in one step, so the
  // half-drawn state never shows.
  memory.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, client.Width(), client.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  memory.IntersectClipRect(clip);
  // The standard tree draws lines, buttons, boxes and images; the labels are ours.
  memory.FillSolidRect(client, ::GetSysColor(COLOR_WINDOW));
  // With a device context in wParam the tree control paints into it. The call goes straight to the
  // control's own procedure, so OnPaint is not entered again.
  DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);

  CFont* treeFont = GetFont();
  LOGFONTW lf{};
  if (treeFont) treeFont->GetLogFont(&lf);
  else ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  CFont regular, bold;
  regular.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  bold.CreateFontIndirect(&lf);
  CFont* oldFont = memory.SelectObject(&regular);
  memory.SetBkMode(OPAQUE);

  HTREEITEM item = GetFirstVisibleItem();
  // GetVisibleCount counts only fully visible rows; one more covers a row cut off at the bottom.
  const UINT count = GetVisibleCount() + 1;
  for (UINT i = 0; i < count && item; ++i, item = GetNextVisibleItem(item)) {
    // An item highlighted as a drop target keeps the label the standard tree drew.
    if (GetItemState(item, TVIS_DROPHILITED) & TVIS_DROPHILITED) continue;
    const int items = static_cast<int>(GetItemData(item));
    CString label = GetItemText(item);
    CString upper = label;
    upper.MakeUpper();
    CString caption = label;
    // A count of 12 turns "Inbox" into "Inbox(12)". "Mailbox", in whatever case, stays without a
    // number but is still bold, as the font depends on the count alone.
    if (items > 0 && upper != L"MAILBOX") {
      caption.Format(L"%s(%d)", label.GetString(), items);
    }
    memory.SelectObject(items != 0 ? &bold : &regular);
    COLORREF text = label == L"Contacts" ? RGB(0, 0, 255) : RGB(0, 0, 0);
    COLORREF back = RGB(255, 255, 255);
    // Selection is tested last, so its white on blue overrides the blue text of "Contacts".
    if (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) {
      back = RGB(0, 0, 255);
      text = RGB(255, 255, 255);
    }
    CRect labelRect;
    if (!GetItemRect(item, &labelRect, TRUE)) continue;
    // Wipes the standard label first. The rectangle was measured for that label, so a bold caption
    // with a count can run past its right edge.
    memory.FillSolidRect(labelRect, RGB(255, 255, 255));
    memory.SetTextColor(text);
    memory.SetBkColor(back);
    memory.TextOut(labelRect.left + 2, labelRect.top + 1, caption);
  }
  // The fonts are destroyed before the memory context, and GDI does not delete an object that is
  // still selected, so the old font goes back first. The bitmap has to stay selected until BitBlt
  // has copied it.
  memory.SelectObject(oldFont);
  dc->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &memory, clip.left, clip.top, SRCCOPY);
  memory.SelectObject(oldBitmap);
}
