/*
 * Shows a tree of named values as rows of an owner-drawn list box and lets the user change them in
 * place. One edit, one button and one drop-down list per view serve whichever row is selected:
 * OnSelectionChanged deselects the old item, which ends its edit, and lets the new item place the
 * controls. A value the user enters goes to the owner through OnAfterEdit first, and
 * OnValueChanged stores and announces it after that. Rows hold plain pointers to items, so rows
 * must go before items do, and a lock count holds back rebuilding meanwhile. The grid window
 * around the view lays out the toolbar, rows, links and help pane, moves the keyboard between them
 * and sends the notifications on to its owner.
 */
#include "cmdbars/additions/PropertyGrid.h"

#include <algorithm>
#include <cwchar>

#include "classlib/WndClasses.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/GlobalData.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/res/TkCommonRes.h"

namespace {
// Pixels per nesting level. HitTestExpandBox and UpdateTip both count in it, so the place where a
// click toggles an item and the place where its tip appears move together.
const int kIndentWidth = 14;
const UINT kButtonId = 0xFFFF;  // the in-place button
}  // namespace

// ---- option and item lists ----------------------------------------------------------------------

CTKPPropertyGridOptionList::~CTKPPropertyGridOptionList() { Release(); }

// Appends an option and returns its position: with two options present the new one gets 2. The
// list keeps the reference that new created and gives it up in RemoveAll or Release. Equal texts
// are accepted, but FindConstraint then finds the first of them.
int CTKPPropertyGridOptionList::AddConstraint(LPCWSTR text, DWORD_PTR data, int image) {
  auto* option = new CTKPPropertyGridOption;
  option->m_strText = text;
  option->m_dwData = data;
  option->m_nImage = image;
  option->m_nIndex = GetCount();
  option->m_pOwner = m_pOwner;
  m_options.push_back(option);
  // Told last, when the option is already in the list, so an owner that reads the list from this
  // call sees the new entry.
  if (m_pOwner) m_pOwner->OnConstraintsChanged();
  return option->m_nIndex;
}

// Orders the options by character code, so "Zebra" comes before "apple"; equal texts keep their
// relative order. The current index is carried over by text: for B, A with B current (0), the
// sorted list is A, B and the index becomes 1.
void CTKPPropertyGridOptionList::Sort() {
  // Copied before sorting, because the old index may point at another option afterwards.
  const CString current = m_nCurrent >= 0 ? GetAt(m_nCurrent) : CString();
  std::stable_sort(m_options.begin(), m_options.end(),
                   [](const CTKPPropertyGridOption* a, const CTKPPropertyGridOption* b) {
                     return wcscmp(a->m_strText, b->m_strText) < 0;
                   });
  // The current option follows its text to its new place.
  m_nCurrent = m_nCurrent >= 0 ? FindConstraint(current) : -1;
}

// Empties the list but keeps its owner, so it can be filled again. The options are moved out
// first: while they are released, the list already reads as empty.
void CTKPPropertyGridOptionList::RemoveAll() {
  std::vector<CTKPPropertyGridOption*> options;
  options.swap(m_options);
  for (CTKPPropertyGridOption* option : options) option->InternalRelease();
  m_nCurrent = -1;
  if (m_pOwner) m_pOwner->OnConstraintsChanged();
}

// Final parting from the owner, used when an item is removed or the list destroyed. The owner
// pointer goes first, so no OnConstraintsChanged reaches an item that is being torn down.
void CTKPPropertyGridOptionList::Release() {
  m_pOwner = nullptr;
  std::vector<CTKPPropertyGridOption*> options;
  options.swap(m_options);
  for (CTKPPropertyGridOption* option : options) {
    // Another holder of a reference may keep the option alive after the list lets go, so its
    // pointer back to the owner is cleared as well.
    option->m_pOwner = nullptr;
    option->InternalRelease();
  }
  m_nCurrent = -1;
}

CString CTKPPropertyGridOptionList::GetAt(int index) const {
  const CTKPPropertyGridOption* option = GetOption(index);
  return option ? option->m_strText : CString();
}

// Exact, case-sensitive comparison from the front: "yes" does not find "Yes". The result is the
// first match, or -1.
int CTKPPropertyGridOptionList::FindConstraint(LPCWSTR text) const {
  for (size_t i = 0; i < m_options.size(); ++i)
    if (wcscmp(m_options[i]->m_strText, text) == 0) return static_cast<int>(i);
  return -1;
}

// Runs when an owning list lets go of an item. Remove detaches the item from the view's controls
// and drops its children while the object is still complete; then the list's reference is given
// up. If that was the last one, the destructor calls Remove again and finds nothing left to
// detach.
void CTKPPropertyGridItemRelease::operator()(CTKPPropertyGridItem* item) const {
  item->Remove();
  item->InternalRelease();
}

// Takes over the item. An index outside 0 to the count means the end: with three items both -1 and
// 7 insert at 3, which is how AddChildItem and AddCategory append by passing -1.
void CTKPPropertyGridItemList::InsertAt(int index, CTKPPropertyGridItem* item) {
  if (index < 0 || index > GetCount()) index = GetCount();
  m_items.emplace(m_items.begin() + index, item);
}

// Destroys the items and, through them, their subtrees. Removing an item calls this again for its
// own children; those inner calls find the view locked by the outermost one and skip the reset of
// the rows.
void CTKPPropertyGridItemList::RemoveAll() {
  if (m_items.empty()) return;
  // The list itself does not know its view, so it is taken from the first item that has one. Items
  // that were not yet put in a view need no care for rows.
  CTKPPropertyGridView* view = nullptr;
  for (const Holder& item : m_items)
    if (item->m_pView) {
      view = item->m_pView;
      break;
    }
  // The rows point at the items: they go first, and no row is built while the items go.
  if (view) {
    if (!view->IsUpdateLocked()) view->ResetContent();
    view->LockUpdate();
  }
  // Swapped out before clearing, so code that looks at this list while its items are being
  // destroyed finds it empty rather than half destroyed.
  std::vector<Holder> items;
  items.swap(m_items);
  items.clear();
  // The last unlock rebuilds the rows from the items that remain.
  if (view) view->UnlockUpdate();
}

// ---- items -------------------------------------------------------------------------------------

CTKPPropertyGridItem::CTKPPropertyGridItem(LPCWSTR caption, LPCWSTR value, CString* bound) {
  m_strCaption = caption ? caption : L"";
  // A line feed in the caption separates the description from it: "Size\nWidth in pixels" gives
  // the caption "Size" and the description "Width in pixels". Without one the description is left
  // as it is.
  int feed = m_strCaption.Find(L'\n');
  if (feed >= 0) {
    m_strDescription = m_strCaption.Mid(feed + 1);
    m_strCaption = m_strCaption.Left(feed);
  }
  m_strValue = value ? value : L"";
  m_strDefaultValue = m_strValue;
  m_pBound = bound;
  // At construction the item writes its starting value into the bound string, whatever that held
  // before. Later OnBeforeInsert goes the other way and reads the string each time the row is
  // built. The item does not own the string, which has to live as long as the item uses it.
  if (m_pBound) *m_pBound = m_strValue;
}

CTKPPropertyGridItem::~CTKPPropertyGridItem() { Remove(); }

// Cuts every tie between the item and its view. Each shared control is released only if it is on
// this item, since another item may be using it; a pointer left behind would reach a destroyed
// item. The active item is simply forgotten, without OnDeselect, so removing an item commits
// nothing and sends no notification about its edit.
void CTKPPropertyGridItem::Remove() {
  if (CTKPPropertyGridView* view = m_pView) {
    if (view->m_pActiveItem == this) view->m_pActiveItem = nullptr;
    if (view->m_button.m_pItem == this) view->m_button.HideWindow();
    // Destroy clears the list's item before it moves the focus, so the focus loss it causes
    // reports no cancelled edit.
    if (view->m_list.GetItem() == this) view->m_list.Destroy();
    if (view->m_edit.GetItem() == this) view->m_edit.HideWindow();
  }
  m_children.RemoveAll();
  m_constraints.Release();
  m_pValueStyle.reset();
  m_pCaptionStyle.reset();
  // Out of the view, the item has no row.
  m_pView = nullptr;
  m_bShown = FALSE;
  m_nIndex = -1;
}

CTKPPropertyGridItem* CTKPPropertyGridItem::AddChildItem(CTKPPropertyGridItem* item) {
  return InsertChildItem(-1, item);
}

// Takes ownership of the item on success and returns it; on refusal it returns null and the caller
// still owns it. If A holds B, then inserting A under B is refused, because HasParent walks from B
// up to A. Without that check the tree would own itself in a ring.
CTKPPropertyGridItem* CTKPPropertyGridItem::InsertChildItem(int index, CTKPPropertyGridItem* item) {
  // An item has one owner, and no item holds itself or one of its parents.
  // (A category belongs to its view.)
  if (!item || item->m_pParent || item->m_bCategory || item == this || HasParent(item)) return nullptr;
  item->m_pParent = this;
  // Only the item itself gets the view here. Its own children receive it when their rows are
  // built, in InsertRows or InsertChildren.
  item->m_pView = m_pView;
  m_children.InsertAt(index, item);
  // The hook runs with parent, view and place in the list already set.
  item->OnAdded();
  // An expanded parent shows the child at once, which takes a rebuild of the rows. A collapsed one
  // needs no row for it.
  if (m_pView && m_bExpanded)
    m_pView->Refresh();
  else if (m_pView && m_bShown && m_pView->GetSafeHwnd() && m_children.size() == 1)
    m_pView->Invalidate(FALSE);  // the first child brings the expand box
  return item;
}

// Looks through the whole chain of parents, not just the nearest. An item does not count as its
// own parent, so RemoveChildRows can use this to tell the rows of a subtree from the row that
// heads it.
BOOL CTKPPropertyGridItem::HasParent(const CTKPPropertyGridItem* item) const {
  for (const CTKPPropertyGridItem* p = m_pParent; p; p = p->m_pParent)
    if (p == item) return TRUE;
  return FALSE;
}

// Does nothing for an item without a row, such as one under a collapsed parent. Selecting the
// already selected item still runs OnSelectionChanged and so places its controls again.
void CTKPPropertyGridItem::Select() {
  if (!m_pView || !m_bShown) return;
  const int row = m_pView->RowOf(this);
  if (row >= 0) m_pView->SetCurSel(row);
}

BOOL CTKPPropertyGridItem::IsSelected() const { return m_pView && m_pView->GetSelectedItem() == this; }

// Puts the view's shared controls on this row. The button comes first on purpose: GetValueRect
// leaves room for it only once it is visible and belongs to this item, so an edit placed earlier
// would lie under the button.
void CTKPPropertyGridItem::OnSelect() {
  if (!m_pView || !m_pView->GetSafeHwnd()) return;
  CTKPPropertyGridInplaceButton* button = GetInplaceButton();
  const int row = m_pView->RowOf(this);
  CRect rowRect;
  if (!m_bReadOnly && (m_nFlags & (pgiHasExpandButton | pgiHasComboButton)) && row >= 0 &&
      m_pView->GetItemRect(row, &rowRect) != LB_ERR)
    button->Create(this, rowRect);
  else
    button->Hide();
  CTKPPropertyGridInplaceEdit* edit = GetInplaceEdit();
  // A read-only item still gets its edit, in read-only state, but no button. An item limited to
  // its options gets a read-only edit too: there the edit's WM_CHAR handling picks an option by
  // its first letter.
  if (m_nFlags & pgiHasEdit) {
    // Set before Create, which fills the window from this stored text. Escape puts the same text
    // back.
    edit->SetValue(m_strValue);
    if (edit->Create(this, GetValueRect())) edit->SetReadOnly(m_bReadOnly || m_bConstraintEdit);
  } else {
    edit->Hide();
  }
}

// Hide leaves the button's item pointer in place, so code that asks whether the button is on an
// item also checks that it is visible.
void CTKPPropertyGridItem::OnDeselect() {
  GetInplaceButton()->Hide();
  OnValidateEdit();
}

// Ends the edit on this item: committed, cancelled, or dropped when the user never entered it. It
// can be entered twice for one edit, since hiding the edit may move the focus; the call that comes
// second finds the edit without this item and returns.
void CTKPPropertyGridItem::OnValidateEdit() {
  CTKPPropertyGridInplaceEdit* edit = GetInplaceEdit();
  // Hiding the edit while it has the keyboard moves the keyboard to the view, and that loss ends
  // the edit (through this operation) before the hiding returns: the edit is then detached.
  edit->Hide();
  if (!edit->GetSafeHwnd() || edit->GetItem() != this) return;
  CString text;
  edit->GetWindowTextW(text);
  // Detached before the owner is asked. If the owner's answer moves the focus, for instance by
  // showing a message box, the same edit is not ended a second time.
  edit->m_pItem = nullptr;
  if (edit->m_bCancelled) {
    OnCancelEdit();
    return;
  }
  // For a value of 10 and typed text 12, the owner is asked about 12 and may change it, say to 15,
  // which is then stored. With the text still 10 the owner is asked too, but no change is
  // announced. An edit that never had the keyboard asks nothing.
  if (edit->m_bGotFocus && OnAfterEdit(text) && text != m_strValue && !edit->m_bCancelled) OnValueChanged(text);
}

void CTKPPropertyGridItem::OnBeforeInsert() {
  if (m_pBound && *m_pBound != m_strValue) m_strValue = *m_pBound;
}

// Returns TRUE when the character was used. A typed character opens the edit: OnSelect places it,
// the old text is selected, and the character is passed on to replace it.
BOOL CTKPPropertyGridItem::OnChar(UINT key) {
  if (!(m_nFlags & pgiHasEdit) || key == VK_ESCAPE) {
    CTKPPropertyGridInplaceButton* button = GetInplaceButton();
    if (key == VK_TAB && button->GetSafeHwnd() && (button->GetStyle() & WS_VISIBLE) && button->m_pItem == this)
      button->SetFocus();
    return FALSE;
  }
  OnSelect();
  CTKPPropertyGridInplaceEdit* edit = GetInplaceEdit();
  if (edit->GetSafeHwnd() && (edit->GetStyle() & WS_VISIBLE) && edit->GetItem() == this) {
    edit->SetFocus();
    edit->SetSel(0, -1);
    edit->SendMessage(EM_SCROLLCARET, 0, 0);
    // The first character typed replaces the whole text.
    if (key != VK_TAB) edit->SendMessage(WM_CHAR, key, 1);
  }
  return TRUE;
}

// Styles are made on demand, so an item without its own look costs nothing. With create FALSE the
// result may be null. An item outside a grid builds its style with a null painter.
CTKPPropertyGridItemStyle* CTKPPropertyGridItem::Style(std::unique_ptr<CTKPPropertyGridItemStyle>& style, BOOL create) {
  if (!style && create) {
    CTKPPropertyGrid* grid = m_pView ? m_pView->GetGrid() : nullptr;
    style = std::make_unique<CTKPPropertyGridItemStyle>(grid ? grid->GetPainter() : nullptr);
  }
  return style.get();
}

// The result is never null. An item outside a view gets a spare object that has no window, so
// callers can go on and fail at their GetSafeHwnd test. GetInplaceButton and GetInplaceList work
// the same way.
CTKPPropertyGridInplaceEdit* CTKPPropertyGridItem::GetInplaceEdit() {
  if (m_pView) return &m_pView->m_edit;
  static CTKPPropertyGridInplaceEdit spare;
  return &spare;
}

CTKPPropertyGridInplaceButton* CTKPPropertyGridItem::GetInplaceButton() {
  if (m_pView) return &m_pView->m_button;
  static CTKPPropertyGridInplaceButton spare;
  return &spare;
}

CTKPPropertyGridInplaceList* CTKPPropertyGridItem::GetInplaceList() {
  if (m_pView) return &m_pView->m_list;
  static CTKPPropertyGridInplaceList spare;
  return &spare;
}

// Touches the edit only while it is on this item. The comparison comes first because setting a
// text, even the same one, would move the caret and can raise EN_CHANGE, which the view passes to
// the owner.
void CTKPPropertyGridItem::SetEditText(LPCWSTR text) {
  CTKPPropertyGridInplaceEdit* edit = GetInplaceEdit();
  if (!edit || !edit->GetSafeHwnd() || edit->GetItem() != this) return;
  CString shown;
  edit->GetWindowTextW(shown);
  if (shown != text) edit->SetWindowTextW(text);
}

// Client rectangle of the value cell, or an empty one if the item has no row. With the divider at
// 100 and a row from (0,20) to (300,36) it is (101,21) to (300,35); a visible button 17 pixels
// wide moves the right edge to 283. The painter may adjust the result further.
CRect CTKPPropertyGridItem::GetValueRect() {
  if (!m_pView || !m_pView->GetSafeHwnd()) return CRect();
  // The row index the view keeps on the item, checked: it is renumbered as rows come and go.
  const int row = m_pView->GetItem(m_nIndex) == this ? m_nIndex : m_pView->RowOf(this);
  CRect rowRect;
  if (row < 0 || m_pView->GetItemRect(row, &rowRect) == LB_ERR) return CRect();
  CRect value(m_pView->GetDividerPos() + 1, rowRect.top + 1, rowRect.right, rowRect.bottom - 1);
  // The button takes the right end of its row.
  CTKPPropertyGridInplaceButton* button = GetInplaceButton();
  if ((m_nFlags & (pgiHasExpandButton | pgiHasComboButton)) && button->m_pItem == this && button->GetSafeHwnd() &&
      (button->GetStyle() & WS_VISIBLE))
    value.right -= GetSystemMetrics(SM_CXHTHUMB);
  if (CTKPPropertyGrid* grid = m_pView->GetGrid()) grid->GetPainter()->AdjustValueRect(this, value);
  return value;
}

// TRUE tells OnClick that the row is already selected. When the click landed in the value, a
// button press is generated again so that the edit, now under the cursor, places its caret there.
// That call speaks of physical buttons, so with swapped buttons the right one has to be sent.
BOOL CTKPPropertyGridItem::OnLButtonDown(UINT, CPoint point) {
  if (!m_pView) return FALSE;
  Select();
  // The expand box toggles, whether or not the item has children yet.
  if (m_pView->HitTestExpandBox(this, point.x)) {
    if (m_bExpanded)
      Collapse();
    else
      Expand();
  }
  // The edit the selection has just shown lies under the click: the button goes down again, now
  // for the edit.
  if ((m_nFlags & pgiHasEdit) && GetValueRect().PtInRect(point))
    ::mouse_event(::GetSystemMetrics(SM_SWAPBUTTON) ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  return TRUE;
}

void CTKPPropertyGridItem::OnLButtonDblClk() {
  if (!m_pView) return;
  // An item with children is opened or closed by a double click; its value is not touched.
  if (!m_children.empty()) {
    if (m_bExpanded)
      Collapse();
    else
      Expand();
    return;
  }
  OnSelect();
  if (m_nFlags & pgiHasEdit) {
    // The edit takes the keyboard; a value that is one of the options steps to the next one round
    // and is committed at once, any other has its text selected.
    CTKPPropertyGridInplaceEdit* edit = GetInplaceEdit();
    if (!edit->GetSafeHwnd() || !(edit->GetStyle() & WS_VISIBLE) || edit->GetItem() != this) return;
    // Not just for convenience: the focus arriving sets m_bGotFocus, without which OnValidateEdit
    // below would drop the option instead of committing it.
    edit->SetFocus();
    if (!m_bReadOnly && edit->SelectConstraint(1, TRUE)) {
      OnValidateEdit();
    } else {
      edit->SetSel(0, -1);
      edit->SendMessage(EM_SCROLLCARET, 0, 0);
    }
    return;
  }
  // No edit box to enter here, so the owner is asked for permission directly; with an edit that
  // question comes from its focus.
  if (m_bReadOnly || m_constraints.empty() || !OnRequestEdit()) return;
  // Without an edit box: the next option, or the first after the last or a value that is none.
  const int at = FindConstraint(m_strValue);
  // With the options Yes and No, the value No (1) leads round to 0, Yes. A value such as Maybe is
  // not found (-1) and leads to 0 as well.
  const int next = at >= 0 && at + 1 < static_cast<int>(m_constraints.size()) ? at + 1 : 0;
  CString text = m_constraints[next].m_strText;
  if (OnAfterEdit(text)) {
    // The current option moves once the owner has agreed, so a refusal leaves both the value and
    // the current index as they were.
    m_constraints.SetCurrent(next);
    OnValueChanged(text);
  }
}

// Moves the keyboard into the edit if it is visible on this item, and does nothing otherwise.
// EditItem checks the focus afterwards, since the owner may refuse the edit.
void CTKPPropertyGridItem::SetFocusToInplaceControl() {
  CTKPPropertyGridInplaceEdit* edit = GetInplaceEdit();
  if (!edit || !edit->GetSafeHwnd() || edit->GetItem() != this || !(edit->GetStyle() & WS_VISIBLE)) return;
  edit->SetFocus();
  edit->SetSel(0, -1);
  edit->SendMessage(EM_SCROLLCARET, 0, 0);
}

void CTKPPropertyGridItem::OnDrawItemConstraint(CDC* dc, const CTKPPropertyGridOption* option, CRect rect,
                                                BOOL selected) {
  CTKPPropertyGrid* grid = m_pView ? m_pView->GetGrid() : nullptr;
  if (grid) grid->GetPainter()->DrawOption(dc, option, rect, selected);
}

// Leaves two thumb widths beside the text and 3 pixels of height. The drop-down list starts from
// the same 3 pixels, so an ordinary text does not make its rows taller.
CSize CTKPPropertyGridItem::OnMeasureItemConstraint(CDC* dc, const CTKPPropertyGridOption* option) {
  const CString text = option ? option->m_strText : CString();
  const CSize size = dc->GetTextExtent(text, text.GetLength());
  return CSize(size.cx + 2 * ::GetSystemMetrics(SM_CXHTHUMB), size.cy + 3);
}

// The program's way to set a value: it updates the bound string, the open edit and the display,
// but neither asks the owner nor announces the change. OnValueChanged adds the announcement for
// changes made by the user.
void CTKPPropertyGridItem::SetValue(LPCWSTR value) {
  m_strValue = value;
  if (m_pBound) *m_pBound = m_strValue;
  SetEditText(m_strValue);
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->Invalidate(FALSE);
}

void CTKPPropertyGridItem::SetReadOnly(BOOL readOnly) {
  if (m_bReadOnly == readOnly) return;
  m_bReadOnly = readOnly;
  if (!m_pView || !m_pView->GetSafeHwnd()) return;
  // The controls show again for the new state; an edit in progress ends on the way.
  if (IsSelected()) {
    OnDeselect();
    OnSelect();
  }
  m_pView->Invalidate(FALSE);
}

// Hiding takes the item's whole subtree out of the rows, because InsertRows stops at a hidden
// item. While the view is locked Refresh does nothing, and the last unlock does the rebuilding.
void CTKPPropertyGridItem::SetHidden(BOOL hidden) {
  if (m_bHidden == hidden) return;
  m_bHidden = hidden;
  if (m_pView) m_pView->Refresh();
}

// An item without children still takes the state and tells the owner: children added later
// show at once, and an owner that fills them on demand hears the request.
void CTKPPropertyGridItem::Expand() {
  if (m_bExpanded) return;
  // While the view is locked, or the item has no row itself, just the state changes; the next
  // rebuild reads m_bExpanded and adds the children.
  if (m_pView && m_bShown && m_pView->GetSafeHwnd() && !m_pView->IsUpdateLocked()) {
    // The children's rows go in under the item's own; the other rows stay as they are.
    m_pView->InsertChildren(this, m_pView->RowOf(this));
    // The rows below have moved down, so the stored row numbers are renewed before the selection
    // is taken again, which also moves the in-place controls to the selected row's new position.
    m_pView->RefreshIndexes();
    m_pView->OnSelectionChanged();
  }
  m_bExpanded = TRUE;
  if (m_pView)
    if (CTKPPropertyGrid* grid = m_pView->GetGrid()) grid->SendNotifyMessage(PGN_EXPANDCHANGED, reinterpret_cast<LPARAM>(this));
}

// Removes the rows of all descendants, at whatever depth. Their own expanded states are kept, so
// expanding again brings back the same picture.
void CTKPPropertyGridItem::Collapse() {
  if (!m_bExpanded) return;
  if (m_pView && m_bShown && m_pView->GetSafeHwnd() && !m_pView->IsUpdateLocked()) {
    m_pView->RemoveChildRows(this);
    // If the selected row was among the removed ones, the list box has lost its selection. This
    // call then ends the edit of the item that was active and takes up whatever is selected now.
    m_pView->OnSelectionChanged();
  }
  m_bExpanded = FALSE;
  if (m_pView)
    if (CTKPPropertyGrid* grid = m_pView->GetGrid()) grid->SendNotifyMessage(PGN_EXPANDCHANGED, reinterpret_cast<LPARAM>(this));
}

int CTKPPropertyGridItem::AddConstraint(LPCWSTR text, DWORD_PTR data, int image) {
  return m_constraints.AddConstraint(text, data, image);
}

void CTKPPropertyGridItem::RemoveAllConstraints() { m_constraints.RemoveAll(); }

// Built from the item alone. The edit compares it with the style of its existing window and makes
// a new window when they differ, so items with the same style share one. The extra style can add
// bits but not take away the basic ones.
DWORD CTKPPropertyGridItem::GetEditStyle() const {
  DWORD style = WS_CHILD | ES_AUTOHSCROLL;
  if (m_nLines > 1) style |= ES_MULTILINE;
  if (m_bPassword) style |= ES_PASSWORD;
  return style | m_dwExtraEditStyle;
}

int CTKPPropertyGridItem::FindConstraint(LPCWSTR text) const { return m_constraints.FindConstraint(text); }

// An index outside the list gives 0, which looks the same as an option whose data is 0; check the
// index where the difference matters.
DWORD_PTR CTKPPropertyGridItem::GetConstraintData(int index) const {
  return index >= 0 && index < static_cast<int>(m_constraints.size()) ? m_constraints[index].m_dwData : 0;
}

void CTKPPropertyGridItem::SortConstraints() { m_constraints.Sort(); }

// On entry itemHeight holds the height of a plain row. A height set on the item wins, with -1
// meaning none was set. For several lines the 4 pixels of padding count once: three lines with a
// plain height of 17 give 3 * 13 + 4 = 43.
void CTKPPropertyGridItem::OnMeasureItem(MEASUREITEMSTRUCT* measure) {
  const int height = static_cast<int>(measure->itemHeight);
  if (m_nHeight != -1)
    measure->itemHeight = static_cast<UINT>(m_nHeight);
  else if (m_nLines > 1)
    measure->itemHeight = static_cast<UINT>(m_nLines * (height - 4) + 4);
}

// The text as it may be shown. A password becomes as many password characters as it is long, so
// "abc" shows three. The tip uses this as well and does not reveal the value.
CString CTKPPropertyGridItem::GetViewValue() const {
  if (!m_bPassword) return m_strValue;
  return CString(m_chPassword, m_strValue.GetLength());
}

// With three options and the last one current, a step of 1 gives 0 with wrapping and 2 without. At
// the end without wrapping the same index comes back, so the caller still treats the key as used.
// The answer is -1 if there are no options or the text is none of them.
int CTKPPropertyGridItem::StepConstraint(int step, BOOL wrap, LPCWSTR from) const {
  const int count = static_cast<int>(m_constraints.size());
  const int at = FindConstraint(from);
  if (count == 0 || at < 0) return -1;
  int next = at + step;
  if (next < 0) next = wrap ? count - 1 : 0;
  if (next >= count) next = wrap ? 0 : count - 1;
  return next;
}

int CTKPPropertyGridItem::FindConstraintByKey(WCHAR key, LPCWSTR from) const {
  const int count = static_cast<int>(m_constraints.size());
  const int at = FindConstraint(from);
  // CharUpperW takes a single character in place of a pointer when only the low word is set, and
  // returns the converted character the same way. Nothing is dereferenced.
  const WCHAR wanted = static_cast<WCHAR>(reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(key)))));
  // From the option after the current text once round, so that repeating a letter walks
  // through the options that begin with it.
  for (int i = 1; i <= count; ++i) {
    // For Red, Green, Rose with Red current, R tries 1 (Green) and stops at 2 (Rose); the next R
    // starts at 0 and finds Red. A text that is no option counts as -1, so the search starts at
    // the first. The last round reaches the current option itself. With no options the loop does
    // not run and nothing is divided by 0.
    const int index = ((at < 0 ? -1 : at) + i) % count;
    const CString& text = m_constraints[index].m_strText;
    if (text.IsEmpty()) continue;
    const WCHAR first = static_cast<WCHAR>(reinterpret_cast<UINT_PTR>(::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(text[0])))));
    if (first == wanted) return index;
  }
  return -1;
}

// The number of parents: 0 for a category, 1 for an item directly in it.
int CTKPPropertyGridItem::GetIndent() const {
  int indent = 0;
  for (const CTKPPropertyGridItem* p = m_pParent; p; p = p->m_pParent) ++indent;
  return indent;
}

// The value is stored before the owner hears of it, so an owner that reads the item from
// PGN_VALUECHANGED gets the new value.
void CTKPPropertyGridItem::OnValueChanged(LPCWSTR value) {
  SetValue(value);
  if (m_pView)
    if (CTKPPropertyGrid* grid = m_pView->GetGrid()) grid->SendNotifyMessage(PGN_VALUECHANGED, reinterpret_cast<LPARAM>(this));
}

// Asks the owner whether an edit may begin; without a grid the answer is yes. The structure lives
// on this stack frame, and the owner's bCancel is read as soon as the message returns, so the
// owner must answer at once and not keep the pointer.
BOOL CTKPPropertyGridItem::OnRequestEdit() {
  CTKPPropertyGrid* grid = m_pView ? m_pView->GetGrid() : nullptr;
  if (!grid) return TRUE;
  PropertyGridEditNotify notify;
  notify.pItem = this;
  grid->SendNotifyMessage(PGN_BEGINEDIT, reinterpret_cast<LPARAM>(&notify));
  return !notify.bCancel;
}

// The text goes both ways: the owner can correct it as well as refuse it. It is copied back in
// both cases, so callers use it only after a TRUE.
BOOL CTKPPropertyGridItem::OnAfterEdit(CString& text) {
  CTKPPropertyGrid* grid = m_pView ? m_pView->GetGrid() : nullptr;
  if (!grid) return TRUE;
  PropertyGridEditNotify notify;
  notify.strValue = text;
  notify.pItem = this;
  grid->SendNotifyMessage(PGN_ENDEDIT, reinterpret_cast<LPARAM>(&notify));
  text = notify.strValue;
  return !notify.bCancel;
}

void CTKPPropertyGridItem::OnCancelEdit() {
  CTKPPropertyGrid* grid = m_pView ? m_pView->GetGrid() : nullptr;
  if (!grid) return;
  PropertyGridEditNotify notify;
  notify.pItem = this;
  grid->SendNotifyMessage(PGN_CANCELEDIT, reinterpret_cast<LPARAM>(&notify));
}

void CTKPPropertyGridItem::OnInplaceButtonDown() {
  if (m_bReadOnly || !m_pView) return;
  CTKPPropertyGrid* grid = m_pView->GetGrid();
  // The owner comes first: by answering 1 it takes over the press, for example to show its own
  // dialog, and no list opens.
  if (grid && grid->SendNotifyMessage(PGN_BUTTONDOWN, reinterpret_cast<LPARAM>(this)) == 1) return;
  // An item without options, or one that has only an expand button, gets no further than the
  // notification above.
  if ((m_nFlags & pgiHasComboButton) && !m_constraints.empty() && OnRequestEdit()) {
    const int row = m_pView->RowOf(this);
    CRect rowRect;
    if (row >= 0 && m_pView->GetItemRect(row, &rowRect) != LB_ERR) GetInplaceList()->Create(this, rowRect);
    m_pView->Invalidate(FALSE);
  }
}

// ---- in-place button ---------------------------------------------------------------------------

LRESULT CTKPPropertyGridInplaceButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The button is a static control, which knows nothing of pressing, so press, hover, drawing and
  // keys are handled here. Two states matter: m_bPressed while the mouse button is held and m_bHot
  // while the cursor is over the control.
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      CTKPPropertyGrid* grid = m_pView ? m_pView->GetGrid() : nullptr;
      if (grid && m_pItem) {
        CRect client;
        GetClientRect(&client);
        grid->GetPainter()->DrawInplaceButton(&dc, client, (m_pItem->m_nFlags & pgiHasComboButton) != 0, m_bPressed,
                                              m_bHot, ::GetFocus() == m_hWnd);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
      m_bPressed = m_bHot = TRUE;
      Invalidate(FALSE);
      // With the capture, moves and the release arrive even when the cursor leaves the button, so
      // m_bHot can go off and the press can be called off.
      SetCapture();
      return 0;
    case WM_LBUTTONUP:
      if (m_bPressed) {
        // Cleared before the capture is released, because the release brings WM_CAPTURECHANGED
        // back into this procedure. The action runs only if the cursor is still over the button.
        m_bPressed = FALSE;
        Invalidate(FALSE);
        ReleaseCapture();
        if (m_bHot && m_pItem) m_pItem->OnInplaceButtonDown();
      }
      break;
    case WM_MOUSEMOVE:
      TrackHot(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      break;
    case WM_MOUSELEAVE:
      TrackHot(CPoint(-1, -1));
      return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere before the button came up: the press is given up without an
      // action.
      m_bPressed = FALSE;
      Invalidate(FALSE);
      return 0;
    case WM_SETFOCUS: {
      const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
      Invalidate(FALSE);
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = CStatic::WindowProc(message, wParam, lParam);
      if (m_pView && m_pView->GetSafeHwnd()) m_pView->Invalidate(FALSE);
      Invalidate(FALSE);
      return result;
    }
    case WM_KEYDOWN:
      if (m_pItem) {
        switch (wParam) {
          case VK_RETURN:
          case VK_SPACE:
          case VK_DOWN: m_pItem->OnInplaceButtonDown(); return 0;
          // In OnNavigate the button is stop 2. Shift held makes the move go backward.
          case VK_TAB:
            if (CTKPPropertyGrid* grid = m_pView ? m_pView->GetGrid() : nullptr)
              grid->OnNavigate(2, (GetKeyState(VK_SHIFT) & 0x8000) == 0, m_pItem);
            return 0;
          default: break;
        }
      }
      break;
    // Keeps the dialog from using Tab, Enter and the arrows itself; they are needed in WM_KEYDOWN
    // above.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    default: break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

// Acts only on a change, so a moving mouse does not repaint the button all the time. The request
// for WM_MOUSELEAVE serves once, and is therefore made anew at each entry.
void CTKPPropertyGridInplaceButton::TrackHot(CPoint point) {
  CRect client;
  GetClientRect(&client);
  const BOOL hot = client.PtInRect(point);
  if (hot == m_bHot) return;
  m_bHot = hot;
  Invalidate(FALSE);
  if (hot) {
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&track);
  }
}

// The window is made once and then moved from row to row; its first size does not matter. For a
// row from 20 to 36 with right edge 300 and a thumb width of 17, it stands at x 283, y 19 and is
// 17 high, one pixel over the row's upper edge.
BOOL CTKPPropertyGridInplaceButton::Create(CTKPPropertyGridItem* item, const CRect& row) {
  CTKPPropertyGridView* view = item ? item->m_pView : nullptr;
  if (!view || !view->GetSafeHwnd()) return FALSE;
  if (!GetSafeHwnd() && !CStatic::Create(L"", WS_CHILD | SS_NOTIFY, CRect(0, 0, 10, 10), view, kButtonId))
    return FALSE;
  const int width = GetSystemMetrics(SM_CXHTHUMB);
  SetWindowPos(nullptr, row.right - width, row.top - 1, width, row.Height() + 1, SWP_SHOWWINDOW | SWP_NOZORDER);
  m_pView = view;
  m_pItem = item;
  Invalidate(FALSE);
  return TRUE;
}

void CTKPPropertyGridInplaceButton::Hide() {
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

// Unlike Hide, this also forgets the item. It is the call for an item that is going away; Hide is
// for one that merely loses the selection.
void CTKPPropertyGridInplaceButton::HideWindow() {
  m_bPressed = m_bHot = FALSE;
  m_pView = nullptr;
  m_pItem = nullptr;
  Hide();
}

// ---- in-place edit -----------------------------------------------------------------------------

BOOL CTKPPropertyGridInplaceEdit::Create(CTKPPropertyGridItem* item, const CRect& rect) {
  CTKPPropertyGridView* view = item ? item->m_pView : nullptr;
  // Places the edit on an item and fills it without giving it the keyboard. It needs the text
  // stored beforehand with SetValue. The same window serves many items, so whatever one of them
  // changed has to be set again here.
  if (!view || !view->GetSafeHwnd()) return FALSE;
  m_pView = view;
  m_pItem = item;
  // Each placement is a fresh edit: not cancelled, and not entered yet. As long as m_bGotFocus
  // stays FALSE, ending it commits nothing, so walking through the rows changes no values.
  m_bCancelled = FALSE;
  m_bGotFocus = FALSE;
  m_bReady = FALSE;  // filling the edit below is no change of the owner's
  // The style is fixed at creation: another one (or another layout direction) makes it again.
  const DWORD style = item->GetEditStyle();
  if (GetSafeHwnd() && (m_dwStyle != style || m_bRecreate)) DestroyWindow();
  if (!GetSafeHwnd()) {
    if (!CTKPMaskedEditBase::Create(style, CRect(0, 0, 10, 10), view, 0)) return FALSE;
    m_dwStyle = style;
  }
  m_bRecreate = FALSE;
  // The style says that the edit hides its text, not with which character, so a reused window
  // needs the item's own character each time.
  if (item->m_bPassword) SendMessage(EM_SETPASSWORDCHAR, item->m_chPassword, 0);
  if (CTKPPropertyGrid* grid = view->GetGrid()) SetFont(grid->GetPainter()->GetItemFont(item, TRUE), TRUE);
  SetWindowTextW(m_strValue);
  SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW | SWP_NOZORDER);
  SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 3));
  SetUseMask(item->m_bUseMask != 0);
  if (item->m_bUseMask) {
    // Where input goes the mask shows the item's password character. Literals are written with
    // the edit's own prompt '_': the character an earlier item left would hide their input places.
    CString literal = item->m_strLiteral, value = m_strValue;
    const wchar_t prompt = GetMaskText().m_chPrompt = L'_';
    // With * as password character, the literal "__-__" becomes "**-**" and the prompt * too, so
    // the mask still recognizes its input places.
    if (item->m_chPassword && item->m_chPassword != prompt) {
      literal.Replace(prompt, item->m_chPassword);
      value.Replace(prompt, item->m_chPassword);
      GetMaskText().m_chPrompt = item->m_chPassword;
    }
    // If the mask is not accepted, the stored text is put back as it was.
    if (!SetEditMask(item->m_strMask, literal, value)) SetWindowTextW(m_strValue);
  }
  m_bReady = TRUE;
  return TRUE;
}

void CTKPPropertyGridInplaceEdit::Hide() {
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

// The pointers go before the window is hidden. If the edit has the keyboard, hiding it brings
// OnKillFocusNotify, which finds no view and returns, so nothing of the leaving item is committed.
void CTKPPropertyGridInplaceEdit::HideWindow() {
  m_pItem = nullptr;
  m_pView = nullptr;
  m_strValue.Empty();
  Hide();
}

CTKPPropertyGridItem* CTKPPropertyGridInplaceEdit::GetItem() const { return m_pItem; }

// The focus is the moment an edit really begins, so the owner is asked here and not when the edit
// is placed. The view is kept in a local because the owner's answer may detach the edit.
void CTKPPropertyGridInplaceEdit::OnSetFocusNotify() {
  CTKPPropertyGridView* view = m_pView;
  if (view && view->GetSafeHwnd()) view->Invalidate(FALSE);
  // An owner that refuses the edit gets the keyboard back in the view at once.
  if (m_pItem && !m_pItem->OnRequestEdit() && view && view->GetSafeHwnd()) view->SetFocus();
  // Set last for a reason: after a refusal the focus has already left again inside SetFocus, and
  // OnValidateEdit ran with this flag still FALSE, so the owner was not asked to accept an edit it
  // had just refused.
  m_bGotFocus = TRUE;
}

// Commits or cancels by way of the item. The local copy of the view is needed because the owner,
// asked on the way, may remove the item and with it the edit's own pointers.
void CTKPPropertyGridInplaceEdit::OnKillFocusNotify() {
  CTKPPropertyGridView* view = m_pView;
  if (!view) return;
  if (m_pItem) m_pItem->OnValidateEdit();
  if (view->GetSafeHwnd()) view->Invalidate(FALSE);
}

// Steps from the text now in the window, not from the stored value, so several steps in a row add
// up. Only the text and the current option change; the value follows when the edit ends. FALSE
// means there was nothing to step to and the caller treats the input as ordinary.
BOOL CTKPPropertyGridInplaceEdit::SelectConstraint(int step, BOOL wrap) {
  CTKPPropertyGridItem* item = GetItem();
  if (!item || !GetSafeHwnd()) return FALSE;
  CString text;
  GetWindowTextW(text);
  const int next = item->StepConstraint(step, wrap, text);
  if (next < 0) return FALSE;
  SetWindowTextW(item->m_constraints[next].m_strText);
  item->m_constraints.SetCurrent(next);
  return TRUE;
}

BOOL CTKPPropertyGridInplaceEdit::PreTranslateMessage(MSG* msg) {
  // The edit wants every key (DLGC_WANTALLKEYS), so the dialog processing hands each one straight
  // to it; Delete or Ctrl+V must edit the value, not run the frame's command of that key.
  if (msg->message == WM_KEYDOWN && GetSafeHwnd() && ::IsDialogMessageW(m_hWnd, msg)) return TRUE;
  return CTKPMaskedEditBase::PreTranslateMessage(msg);
}

LRESULT CTKPPropertyGridInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      // The edit is stop 1 in OnNavigate. Moving on takes the focus away, and that commits the
      // text.
      if (wParam == VK_TAB) {
        if (CTKPPropertyGrid* grid = m_pView ? m_pView->GetGrid() : nullptr)
          grid->OnNavigate(1, (GetKeyState(VK_SHIFT) & 0x8000) == 0, m_pItem);
        return 0;
      }
      // Enter ends the edit with its character message.
      if (wParam == VK_RETURN) return 0;
      if (wParam == VK_ESCAPE) {
        // Losing the keyboard (the character message) then ends the edit as cancelled.
        m_bCancelled = TRUE;
        SetWindowTextW(m_strValue);
        return 0;
      }
      // Up and Down go through the options and stop at both ends. When the text is none of them,
      // the keys go on to the edit and do there what they normally do.
      if ((wParam == VK_UP || wParam == VK_DOWN) && m_pItem && !m_pItem->m_bReadOnly &&
          SelectConstraint(wParam == VK_UP ? -1 : 1, FALSE)) {
        SetSel(0, -1);
        SendMessage(EM_SCROLLCARET, 0, 0);
        return 0;
      }
      // F4 drops a drop-down item's list; the key then goes on to the edit.
      if (wParam == VK_F4)
        if (CTKPPropertyGridItem* item = GetItem(); item && (item->m_nFlags & pgiHasComboButton)) item->OnInplaceButtonDown();
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP)
        if (CTKPPropertyGridItem* item = GetItem(); item && (item->m_nFlags & pgiHasComboButton)) item->OnInplaceButtonDown();
      break;
    case WM_STYLECHANGED:
      // A right-to-left layout needs a window made for it: the next edit makes one.
      if (wParam == static_cast<WPARAM>(GWL_EXSTYLE) &&
          (reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew & WS_EX_LAYOUTRTL)) {
        Hide();
        m_bRecreate = TRUE;
      }
      break;
    case WM_CHAR: {
      // The key message has already moved the focus; its character is dropped here so that it does
      // not end up as text.
      if (wParam == L'\t') return 0;
      if (wParam == L'\r' || wParam == 27) {
        // Losing the keyboard ends the edit: committed, or cancelled after Escape.
        if (m_pView && m_pView->GetSafeHwnd()) m_pView->SetFocus();
        return 0;
      }
      CTKPPropertyGridItem* item = GetItem();
      if (item && !item->m_bReadOnly && item->m_bConstraintEdit && !item->m_constraints.empty()) {
        // Only the options can be the value: a letter picks one, anything else is dropped.
        CString text;
        GetWindowTextW(text);
        const int found = item->FindConstraintByKey(static_cast<WCHAR>(wParam), text);
        if (found >= 0) {
          // This changes the text shown, not yet the value: as with typing, the commit comes when
          // the edit loses the keyboard.
          SetWindowTextW(item->m_constraints[found].m_strText);
          item->m_constraints.SetCurrent(found);
          SetSel(0, -1);
        }
        return 0;
      }
      break;
    }
    case WM_LBUTTONDBLCLK:
      // A double click goes round the options; the view taking the keyboard commits the one it
      // reaches.
      if (m_pView && m_pItem && !m_pItem->m_bReadOnly && SelectConstraint(1, TRUE)) {
        m_pView->SetFocus();
        return 0;
      }
      break;
    default: break;
  }
  return CTKPMaskedEditBase::WindowProc(message, wParam, lParam);
}

// ---- in-place drop-down list -------------------------------------------------------------------

namespace {
// The one list open in the process and the thread's mouse hook that watches clicks around it.
CTKPPropertyGridInplaceList* g_pPropertyGridHookedList = nullptr;
// Exists only while a list is noted as open. SetHookedList is the one place that sets or removes
// it, so the two stay in step.
HHOOK g_hPropertyGridListHook = nullptr;
// With more options than this the list keeps this height and scrolls.
const int kInplaceListMaxRows = 10;
}  // namespace

CTKPPropertyGridInplaceList::~CTKPPropertyGridInplaceList() {
  // Otherwise the hook would go on using a destroyed list.
  if (g_pPropertyGridHookedList == this) SetHookedList(nullptr);
}

// A list starts the watching, null ends it. If a hook is already in place, just the list is
// exchanged. The hook covers the calling thread alone, which is why no module handle is needed.
void CTKPPropertyGridInplaceList::SetHookedList(CTKPPropertyGridInplaceList* list) {
  if (list) {
    if (!g_hPropertyGridListHook)
      g_hPropertyGridListHook = ::SetWindowsHookExW(WH_MOUSE, MouseProc, nullptr, ::GetCurrentThreadId());
    g_pPropertyGridHookedList = list;
    return;
  }
  if (g_hPropertyGridListHook) ::UnhookWindowsHookEx(g_hPropertyGridListHook);
  g_hPropertyGridListHook = nullptr;
  g_pPropertyGridHookedList = nullptr;
}

BOOL CTKPPropertyGridInplaceList::IsListDropped() { return g_pPropertyGridHookedList != nullptr; }

// Watches mouse clicks in the whole thread while a list is open. Outside the list a click closes
// it and goes no further; inside, it takes its normal way.
LRESULT CALLBACK CTKPPropertyGridInplaceList::MouseProc(int code, WPARAM wParam, LPARAM lParam) {
  CTKPPropertyGridInplaceList* list = g_pPropertyGridHookedList;
  if (code == HC_ACTION && list && list->GetSafeHwnd()) {
    switch (wParam) {
      case WM_NCLBUTTONDOWN:
      case WM_NCLBUTTONUP:
      case WM_NCRBUTTONDOWN:
      case WM_NCMBUTTONDOWN:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN: {
        const bool release = wParam == WM_LBUTTONUP || wParam == WM_NCLBUTTONUP;
        // If the list was opened with the left button still down, the release of that same click
        // comes first and usually lies outside the list. It is let through once, or the list would
        // close as soon as it opened. Another button message ends the waiting as well.
        if (release && list->m_bSkipRelease) {
          list->m_bSkipRelease = false;
          break;
        }
        list->m_bSkipRelease = false;
        const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        CRect rect;
        ::GetWindowRect(list->m_hWnd, &rect);
        if (!rect.PtInRect(info->pt)) {
          // Losing the focus closes the list; the click itself must not reach what lies under it.
          if (CWnd* target = list->FocusTarget()) target->SetFocus();
          return 1;
        }
        break;
      }
      default: break;
    }
  }
  return ::CallNextHookEx(g_hPropertyGridListHook, code, wParam, lParam);
}

// The window that gets the keyboard when the list closes. As a popup the list has the view as its
// owner window; while it is still a child, in the course of Create, the owner is missing and the
// parent is used.
CWnd* CTKPPropertyGridInplaceList::FocusTarget() const {
  if (!GetSafeHwnd()) return m_pView;
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  if (!owner) owner = ::GetParent(m_hWnd);
  return owner ? CWnd::FromHandle(owner) : m_pView;
}

// Builds the list anew at each opening, fills it with the item's options, and turns it into a
// popup under its row. Row is in client coordinates of the view. Returns FALSE if the item has no
// view with a window or the list cannot be made.
BOOL CTKPPropertyGridInplaceList::Create(CTKPPropertyGridItem* item, CRect row) {
  CTKPPropertyGridView* view = item ? item->m_pView : nullptr;
  if (!view || !view->GetSafeHwnd()) return FALSE;
  const int valueLeft = view->GetDividerPos() + 1;
  // A list still open for another item goes first; this object holds one window at most.
  Destroy();
  m_pItem = item;
  m_pView = view;
  m_bSkipRelease = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
  const DWORD exStyle = WS_EX_TOOLWINDOW | (view->GetExStyle() & WS_EX_LAYOUTRTL);
  if (!CWnd::CreateEx(exStyle, L"LISTBOX", nullptr,
                      WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED | LBS_NOTIFY,
                      CRect(0, 0, 0, 0), view, 0)) {
    m_pItem = nullptr;
    return FALSE;
  }
  // The list is in the view's font, whatever font the item's value is drawn in.
  CFont* font = view->GetFont();
  if (font) SetFont(font, FALSE);
  ResetContent();

  CClientDC dc(view);
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int height = dc.GetTextExtent(L" ", 1).cy + 3;
  int width = row.right - valueLeft;
  // Each row carries its option.
  for (int index = 0; index < item->m_constraints.GetCount(); ++index) {
    const CTKPPropertyGridOption& option = item->m_constraints[static_cast<size_t>(index)];
    const int at = AddString(option.m_strText);
    // The row remembers the option's address. DrawListOption looks the address up among the item's
    // options before using it, because options may be removed while the list is open.
    SetItemData(at, reinterpret_cast<DWORD_PTR>(&option));
    const CSize size = item->OnMeasureItemConstraint(&dc, &option);
    width = std::max(width, static_cast<int>(size.cx));
    height = std::max(height, static_cast<int>(size.cy));
    // Marks the option equal to the value. If there is none, nothing is marked, and Apply then
    // finds no row and leaves the value alone.
    if (option.m_strText == item->m_strValue) SetCurSel(at);
  }
  if (old) dc.SelectObject(old);
  SetItemHeight(0, static_cast<UINT>(height));

  const int shown = std::min(GetCount(), kInplaceListMaxRows);
  // At least as wide as the value column, wider for long options, but 14 pixels narrower than the
  // row at most. For a row 300 wide with the value at 101 and an option of 250, the list starts at
  // 50. Twelve options of height 16 give ten rows and 2 pixels for the border: 162.
  CRect rect(row.right - std::min(width, row.Width() - 14), row.bottom, row.right, row.bottom + shown * height + 2);
  view->ClientToScreen(&rect);
  CRect rowScreen = row;
  view->ClientToScreen(&rowScreen);
  // The work area decides the final place. The list opens upward only if it would pass the bottom
  // and its top lies in the lower half; higher up it stays below the row. After that it is moved
  // sideways to lie inside.
  const CRect work = CTKPDrawUtil::GetWorkAreaOfRect(rect);
  // Near the bottom of the screen the list opens above its row.
  if (rect.bottom > work.bottom && rect.top > work.CenterPoint().y) rect.OffsetRect(0, rowScreen.top - 1 - rect.bottom);
  if (rect.left < work.left) rect.OffsetRect(work.left - rect.left, 0);
  if (rect.right > work.right) rect.OffsetRect(work.right - rect.right, 0);

  // The focus is taken while the list is still the view's child, so the frame stays active; then
  // it becomes a popup owned by the view, so that it can reach past the grid's edges.
  SetFocus();
  ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, 0);
  ModifyStyle(WS_CHILD, WS_POPUP);
  ::SetParent(m_hWnd, nullptr);
  ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(view->m_hWnd));
  SetWindowPos(&wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(),
               SWP_NOOWNERZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (::GetFocus() != m_hWnd) SetFocus();
  // Started when the list has its final place, since the hook compares clicks with the window's
  // rectangle.
  SetHookedList(this);
  return TRUE;
}

// Closes the list without a report: the item is cleared first, so the Cancel that follows from
// losing the focus has nobody to tell. It can be called with no list open.
void CTKPPropertyGridInplaceList::Destroy() {
  m_pItem = nullptr;
  if (g_pPropertyGridHookedList == this) SetHookedList(nullptr);
  if (!GetSafeHwnd() || m_bDestroying) return;
  // Moving the focus below brings WM_KILLFOCUS, which calls Destroy again; the flag makes that
  // inner call return so that the window is destroyed once.
  m_bDestroying = true;
  // The keyboard goes back to the view rather than to nowhere.
  if (::GetFocus() == m_hWnd)
    if (CWnd* target = FocusTarget()) target->SetFocus();
  DestroyWindow();
  m_bDestroying = false;
}

// The item is taken out before the owner hears of the cancelling. The focus loss that follows
// calls Cancel again, and the report is not repeated.
void CTKPPropertyGridInplaceList::Cancel() {
  if (CTKPPropertyGridItem* item = m_pItem) {
    m_pItem = nullptr;
    item->OnCancelEdit();
  }
  if (GetSafeHwnd() && ::GetFocus() == m_hWnd)
    if (CWnd* target = FocusTarget()) target->SetFocus();
}

// Commits the marked row the same way as the edit: the owner is asked, may change the text, and a
// change is announced only if the text differs from the value.
void CTKPPropertyGridInplaceList::Apply() {
  const int row = GetSafeHwnd() ? GetCurSel() : -1;
  if (row >= 0 && m_pItem) {
    CTKPPropertyGridItem* item = m_pItem;
    // The list box does not sort, so its row numbers are the indexes of the options.
    item->m_constraints.SetCurrent(row);
    CString text;
    GetText(row, text);
    if (item->OnAfterEdit(text) && text != item->m_strValue) item->OnValueChanged(text);
    // Cleared before the focus moves, so that closing the list does not count as cancelling it.
    m_pItem = nullptr;
  }
  // Losing the keyboard closes the list.
  if (GetSafeHwnd())
    if (CWnd* target = FocusTarget()) target->SetFocus();
}

LRESULT CTKPPropertyGridInplaceList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_F4) {
        Apply();
        return 0;
      }
      if (wParam == VK_ESCAPE) {
        Cancel();
        return 0;
      }
      break;
    case WM_SYSKEYDOWN:
      if (wParam == VK_DOWN || wParam == VK_UP) {
        Apply();
        return 0;
      }
      break;
    case WM_LBUTTONUP: {
      // The list box finishes its own handling first, which settles the marked row and frees the
      // mouse; after that Apply may close the window.
      LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      CRect client;
      GetClientRect(&client);
      if (client.PtInRect(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
        Apply();
      else
        Cancel();
      return result;
    }
    // The common end of the list. The hook goes first, then Cancel reports the edit as cancelled
    // if nothing was applied, and at last the window is destroyed.
    case WM_KILLFOCUS: {
      LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      if (g_pPropertyGridHookedList == this) SetHookedList(nullptr);
      Cancel();
      Destroy();
      return result;
    }
    case WM_NCDESTROY:
      // The window may also be destroyed along with its owner, without Destroy. The hook and the
      // item must not outlast it in that case either.
      if (g_pPropertyGridHookedList == this) SetHookedList(nullptr);
      m_pItem = nullptr;
      break;
    default: break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

// ---- tooltip -----------------------------------------------------------------------------------

BOOL CTKPPropertyGridTipWnd::Show(CWnd* view, const CString& text, const CRect& screenBox, CFont* font) {
  // The window is made at the first tip and used again afterward. The box gives the position and
  // height; the width follows from the text.
  if (!GetSafeHwnd()) {
    LPCWSTR tipClass = AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, tipClass, L"", WS_POPUP, 0, 0, 1, 1, view->GetSafeHwnd(), nullptr))
      return FALSE;
  }
  m_strText = text;
  // Borrowed, not copied: the font must stay alive as long as the tip can be painted.
  m_pFont = font;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(font);
  CSize size = dc.GetTextExtent(text);
  dc.SelectObject(old);
  CRect box(screenBox);
  // 4 pixels on either side of the text; painting starts the text 4 pixels in.
  box.right = box.left + size.cx + 8;
  // Kept inside the work area of the monitor under the cursor.
  POINT cursor;
  GetCursorPos(&cursor);
  const CRect work = CTKPDrawUtil::GetWorkAreaAtPoint(cursor);
  // The right edge is corrected first and the left one last, so a text wider than the screen shows
  // its beginning.
  if (box.right > work.right) box.OffsetRect(work.right - box.right, 0);
  if (box.left < work.left) box.OffsetRect(work.left - box.left, 0);
  // Neither here nor in ShowWindow is the tip activated, so the keyboard stays where it is while
  // the mouse moves about.
  SetWindowPos(&CWnd::wndTopMost, box.left, box.top, box.Width(), box.Height(), SWP_NOACTIVATE);
  ShowWindow(SW_SHOWNOACTIVATE);
  Invalidate();
  return TRUE;
}

void CTKPPropertyGridTipWnd::Hide() {
  if (GetSafeHwnd() && (GetStyle() & WS_VISIBLE)) ShowWindow(SW_HIDE);
}

LRESULT CTKPPropertyGridTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT || message == WM_PRINTCLIENT) {
    PAINTSTRUCT ps;
    // For WM_PRINTCLIENT the caller hands over a device context in wParam; BeginPaint and EndPaint
    // belong to WM_PAINT alone.
    HDC hdc = message == WM_PAINT ? ::BeginPaint(m_hWnd, &ps) : reinterpret_cast<HDC>(wParam);
    CDC* dc = CDC::FromHandle(hdc);
    CRect client;
    GetClientRect(&client);
    const COLORREF back = CTKPColorTable::Get().GetColor(COLOR_INFOBK);
    const COLORREF ink = CTKPColorTable::Get().GetColor(COLOR_INFOTEXT);
    dc->FillSolidRect(&client, back);
    dc->Draw3dRect(&client, ink, ink);
    CFont* old = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(ink);
    CRect text(client);
    text.left += 4;
    dc->DrawText(m_strText, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (old) dc->SelectObject(old);
    if (message == WM_PAINT) ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  // A click on the tip does not make it the active window.
  if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- view --------------------------------------------------------------------------------------

CTKPPropertyGridView::~CTKPPropertyGridView() {
  // The categories go while the in-place controls they may hold still exist; the rows that point
  // at them go first, and nothing is built again for a view that is going.
  ++m_nLockUpdate;
  // Sent directly instead of through ResetContent, which would also end the active edit and ask
  // the grid for its painter while the view is being destroyed.
  if (GetSafeHwnd()) SendMessage(LB_RESETCONTENT);
  m_categories.RemoveAll();
  // Counted down by hand, because UnlockUpdate would start a Refresh here.
  --m_nLockUpdate;
}

// Null as long as the view has no window, or if its parent is some other kind of window. Callers
// have to allow for that, and they then leave out notifications and painting.
CTKPPropertyGrid* CTKPPropertyGridView::GetGrid() const {
  return GetSafeHwnd() ? dynamic_cast<CTKPPropertyGrid*>(GetParent()) : nullptr;
}

LRESULT CTKPPropertyGridView::SendNotifyMessage(WPARAM code, LPARAM param) {
  CTKPPropertyGrid* grid = GetGrid();
  return grid ? grid->SendNotifyMessage(code, param) : 0;
}

CTKPImageManager* CTKPPropertyGridView::GetImageManager() const {
  CTKPPropertyGrid* grid = GetGrid();
  return grid ? grid->GetImageManager() : CTKPImageManager::Get();
}

CTKPPropertyGridItem* CTKPPropertyGridView::AddCategory(LPCWSTR caption, CTKPPropertyGridItem* category) {
  return InsertCategory(-1, caption, category);
}

// The view becomes the owner. Without a category a new one is made from the caption; for a
// category passed in, the caption is not used. One that is already in the view is returned
// unchanged and keeps its place. Null means the item already has a parent and still belongs to it.
CTKPPropertyGridItem* CTKPPropertyGridView::InsertCategory(int index, LPCWSTR caption, CTKPPropertyGridItem* category) {
  if (category) {
    // The view owns its categories: one already in it, or an item owned by another, would be
    // owned twice.
    if (category->m_pParent) return nullptr;
    for (auto& known : m_categories)
      if (known.get() == category) return category;
  } else {
    category = new CTKPPropertyGridItem(caption);
  }
  category->m_bCategory = TRUE;
  category->m_nFlags = 0;  // a heading has no value to edit
  category->m_pView = this;
  // A category filled before it was added has children that do not know the view yet. Deeper
  // levels learn it when their rows are built.
  for (auto& child : category->m_children) child->m_pView = this;
  m_categories.InsertAt(index, category);
  // Categories show only in the categorized order.
  m_nSort == 0 ? Refresh() : SetPropertySort(0);
  return category;
}

// Visits parents before their children and includes hidden items and those without a row. The
// visitor must not add or remove items, since the lists are being walked through at that moment.
void CTKPPropertyGridView::ForEachItem(const std::function<void(CTKPPropertyGridItem*)>& visit) const {
  std::function<void(CTKPPropertyGridItem*)> walk = [&](CTKPPropertyGridItem* item) {
    visit(item);
    for (auto& child : item->m_children) walk(child.get());
  };
  for (auto& category : m_categories) walk(category.get());
}

// Afterward an item's m_nIndex is its row, or -1 without one. OnIndexChanged is called just for
// items whose number really changed. Call it after rows were inserted or removed, since
// GetValueRect tries this number first.
void CTKPPropertyGridView::RefreshIndexes() {
  for (int r = 0; r < GetCount(); ++r) {
    CTKPPropertyGridItem* item = GetItem(r);
    if (item && item->m_nIndex != r) {
      item->m_nIndex = r;
      item->OnIndexChanged();
    }
  }
  // An item that lost its row has none.
  ForEachItem([](CTKPPropertyGridItem* item) {
    if (!item->m_bShown && item->m_nIndex != -1) {
      item->m_nIndex = -1;
      item->OnIndexChanged();
    }
  });
}

void CTKPPropertyGridView::AddVisible(CTKPPropertyGridItem* item) { InsertRows(item, GetCount()); }

// Inserts an item and, if expanded, its subtree, and returns how many rows that made. An expanded
// item put at row 3 with two plain children places them at 4 and 5 and returns 3. Hidden items
// give 0 and take their children with them.
int CTKPPropertyGridView::InsertRows(CTKPPropertyGridItem* item, int row) {
  if (item->m_bHidden) return 0;
  if (row < 0 || row > GetCount()) row = GetCount();
  // A bound string changed by its owner is the value the row shows.
  item->OnBeforeInsert();
  // The list box does not hold strings, so the pointer passed is stored as the row's data. The
  // call answers with the real row, or with a negative number on failure.
  row = static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(item)));
  if (row < 0) return 0;
  SetItemDataPtr(row, item);
  // With variable heights every row carries its own; with fixed heights one setting in EmptyRows
  // serves them all.
  if (GetStyle() & LBS_OWNERDRAWVARIABLE) {
    MEASUREITEMSTRUCT measure = {ODT_LISTBOX, 0, static_cast<UINT>(row), 0, static_cast<UINT>(m_nRowHeight),
                                 reinterpret_cast<ULONG_PTR>(item)};
    MeasureItem(&measure);
    SetItemHeight(row, measure.itemHeight);
  }
  item->SetShown(TRUE);
  int inserted = 1;
  if (item->m_bExpanded)
    for (auto& child : item->m_children) {
      child->m_pView = this;
      inserted += InsertRows(child.get(), row + inserted);
    }
  return inserted;
}

// The guarded entrance: nothing is inserted while the view is locked or has no window. InsertRows
// itself does not check this.
int CTKPPropertyGridView::InsertItem(CTKPPropertyGridItem* item, int row) {
  if (m_nLockUpdate > 0 || !GetSafeHwnd() || !item) return 0;
  return InsertRows(item, row);
}

// Puts the children below their parent's row. For a parent at row 2 whose first child brings 3
// rows, the second child goes to 2 + 1 + 3 = 6.
int CTKPPropertyGridView::InsertChildren(CTKPPropertyGridItem* item, int row) {
  int inserted = 0;
  for (auto& child : item->m_children) {
    child->m_pView = this;
    inserted += InsertItem(child.get(), row + 1 + inserted);
  }
  return inserted;
}

// Relies on a subtree being one unbroken run of rows under its head: it deletes the row after the
// head until one comes that does not descend from the item.
void CTKPPropertyGridView::RemoveChildRows(CTKPPropertyGridItem* item) {
  const int row = RowOf(item);
  if (row < 0) return;
  while (row + 1 < GetCount() && GetItem(row + 1) && GetItem(row + 1)->HasParent(item)) {
    // Marked before the row is deleted, while the row still leads to its item. RefreshIndexes then
    // sees the mark and sets the number to -1.
    GetItem(row + 1)->SetShown(FALSE);
    DeleteString(static_cast<UINT>(row + 1));
  }
  RefreshIndexes();
}

// Takes all rows away and leaves the items alone. The active edit ends first, while its row still
// exists, so text typed so far is not lost when the rows are rebuilt.
void CTKPPropertyGridView::ResetContent() {
  if (m_pActiveItem) m_pActiveItem->OnDeselect();
  m_pActiveItem = nullptr;
  for (int r = 0; r < GetCount(); ++r)
    if (CTKPPropertyGridItem* item = GetItem(r)) item->SetShown(FALSE);
  EmptyRows();
}

// Font and row height are read again at every emptying, so a changed painter font takes effect
// with the next rebuild. A space 13 pixels high gives rows of 17.
void CTKPPropertyGridView::EmptyRows() {
  if (!GetSafeHwnd()) return;
  SendMessage(LB_RESETCONTENT);
  if (CTKPPropertyGrid* grid = GetGrid()) {
    // The rows are as high as a space of the painter's normal font, and 4 pixels more.
    CFont* font = &grid->GetPainter()->GetDefaultStyle().m_fontNormal;
    SetFont(font, FALSE);
    CWindowDC dc(this);
    CFont* old = dc.SelectObject(font);
    m_nRowHeight = dc.GetTextExtent(L" ", 1).cy + 4;
    dc.SelectObject(old);
  }
  SetItemHeight(0, static_cast<UINT>(m_nRowHeight));
}

// Locks can be nested, and only the last unlock rebuilds. One unlock too many is ignored, as the
// count does not fall below 0.
void CTKPPropertyGridView::UnlockUpdate() {
  if (m_nLockUpdate > 0 && --m_nLockUpdate == 0) Refresh();
}

// m_dDivider holds a share of the width in one mode and pixels in the other, so it is converted
// when the mode changes. In a window 400 wide a divider at 200 becomes 0.5. The position is read
// first, under the old meaning.
void CTKPPropertyGridView::SetProportionalDivider(BOOL proportional) {
  if (m_bProportionalDivider == proportional) return;
  const int at = GetDividerPos();
  m_bProportionalDivider = proportional;
  if (proportional) {
    SetDividerPos(at);
  } else {
    m_dDivider = at;
  }
}

// Rebuilds the rows in the same order. It is forced, because SetPropertySort otherwise returns at
// once for an unchanged order. Under a lock it does nothing; the unlock calls it again.
void CTKPPropertyGridView::Refresh() {
  if (m_nLockUpdate > 0 || !GetSafeHwnd()) return;
  RefreshIndexes();
  SetPropertySort(m_nSort, TRUE, TRUE);
  if (CWnd* grid = GetParent()) grid->Invalidate(FALSE);
}

// Order 0 shows the categories with their items, 1 the items of the visible categories by caption,
// and another value those items unsorted. Under a lock only the order is noted. It also serves as
// the general rebuild: empty the rows, fill them, restore the selection.
void CTKPPropertyGridView::SetPropertySort(int order, BOOL force, BOOL redraw) {
  if (m_nLockUpdate > 0) {
    m_nSort = order;
    return;
  }
  if ((order == m_nSort && !force) || !GetSafeHwnd()) return;
  if (redraw) SetRedraw(FALSE);
  // A rebuild in the same order keeps the row at the top where it was (by its item, as rows
  // above it may have come or gone); a new order starts at the top.
  CTKPPropertyGridItem* top = force ? GetItem(GetTopIndex()) : nullptr;
  // Kept as an item rather than a row number, because the rows are about to change and
  // ResetContent drops the selection.
  CTKPPropertyGridItem* selected = GetSelectedItem();
  ResetContent();
  if (order == 0) {
    for (auto& category : m_categories) AddVisible(category.get());
  } else {
    // The flat orders take the direct children of visible categories. Deeper levels stay under
    // their own parent, since InsertRows adds them when it is expanded.
    std::vector<CTKPPropertyGridItem*> items;
    for (auto& category : m_categories)
      if (!category->m_bHidden)
        for (auto& child : category->m_children)
          if (!child->m_bHidden) items.push_back(child.get());
    if (order == 1)
      std::stable_sort(items.begin(), items.end(), [](CTKPPropertyGridItem* a, CTKPPropertyGridItem* b) {
        // Compared by character code, so "Zoom" stands before "alpha". Equal captions keep the
        // order of the categories.
        return wcscmp(a->m_strCaption, b->m_strCaption) < 0;
      });
    for (CTKPPropertyGridItem* item : items) AddVisible(item);
  }
  RefreshIndexes();
  if (top && top->m_bShown) SetTopIndex(RowOf(top));
  if (selected) selected->Select();
  // Needed when the old selection has no row any more, for instance because it was hidden: Select
  // did nothing then, and this puts the controls in their proper state.
  OnSelectionChanged();
  if (redraw) {
    SetRedraw(TRUE);
    Invalidate(FALSE);
  }
  if (order != m_nSort) {
    // Stored before OnSortChanged, which reads the order to set the toolbar buttons.
    m_nSort = order;
    if (CTKPPropertyGrid* grid = GetGrid()) grid->OnSortChanged();
  }
}

// In a window 400 wide, x 100 gives a share of 0.25. X 20 would be 0.05 and is raised to 0.1, so
// the divider stops at 40, and at the other end at 340. Without a width the share is one half. In
// pixels the limits are 1 and the width.
void CTKPPropertyGridView::SetDividerPos(int x) {
  // Shares and limits of the view's window width.
  CRect window;
  if (GetSafeHwnd()) GetWindowRect(&window);
  if (!m_bProportionalDivider) {
    m_dDivider = std::max(x, 1);
    if (window.Width()) m_dDivider = std::min(m_dDivider, static_cast<double>(window.Width()));
    Invalidate(FALSE);
    return;
  }
  m_dDivider = window.Width() ? static_cast<double>(x) / window.Width() : 0.5;
  if (m_dDivider < 0.1) m_dDivider = 0.1;
  if (m_dDivider > 0.85) m_dDivider = 0.85;
  Invalidate(FALSE);
}

// With the divider at 100, x from 97 to 102 counts as on it. An empty view has no divider to grip.
BOOL CTKPPropertyGridView::HitTestDivider(int x) const {
  int divider = GetDividerPos();
  return GetCount() > 0 && x > divider - 4 && x <= divider + 2;
}

// For a fixed grid this is the common height. With variable rows the item is asked anew, and an
// answer of 0 or less is replaced by the common height.
int CTKPPropertyGridView::GetRowHeight(int row) const {
  CTKPPropertyGridItem* item = GetItem(row);
  CTKPPropertyGrid* grid = GetGrid();
  if (!item || !grid || !grid->IsVariableItemsHeight()) return m_nRowHeight;
  MEASUREITEMSTRUCT measure = {ODT_LISTBOX, 0, static_cast<UINT>(row), 0, static_cast<UINT>(m_nRowHeight),
                               reinterpret_cast<ULONG_PTR>(item)};
  item->OnMeasureItem(&measure);
  const int height = static_cast<int>(measure.itemHeight);
  return height > 0 ? height : m_nRowHeight;
}

int CTKPPropertyGridView::GetRowTop(int row) const {
  CRect rect;
  return GetSafeHwnd() && GetItemRect(row, &rect) != LB_ERR ? rect.top : 0;
}

// With forget the text is cleared and the same cell may show its tip again. Without it, after a
// key or a click, the text is remembered, so the tip does not come back at the next small move
// over the same cell.
void CTKPPropertyGridView::HideTip(bool forget) {
  m_tip.Hide();
  if (forget) m_strTip.Empty();
}

// Shows the full text of the cell under the cursor when the row cuts it off. It runs at every
// mouse move, so the cheap reasons to stop come before measuring.
void CTKPPropertyGridView::UpdateTip(CPoint point) {
  if (CTKPPropertyGridInplaceList::IsListDropped()) return;
  int row = HitTestRow(point);
  CTKPPropertyGridItem* item = GetItem(row);
  CTKPPropertyGrid* grid = GetGrid();
  if (!item || item->m_bCategory || !grid) return;
  int top = GetRowTop(row);
  int bottom = top + GetRowHeight(row);
  int divider = GetDividerPos();
  CRect client;
  GetClientRect(&client);
  bool onCaption = point.x < divider;
  CRect cell = onCaption ? CRect(0, top, divider, bottom) : CRect(divider, top, client.right, bottom);
  CString text = onCaption ? item->m_strCaption : item->GetViewValue();
  if (text.IsEmpty() || text == m_strTip) return;
  if (!onCaption && item->GetMultiLinesCount() > 1) return;  // its row shows it whole
  // Remembered even if the text turns out to fit, so that moving on within the cell does not
  // measure it again.
  m_strTip = text;
  // The edit with the keyboard shows the value itself.
  if (!onCaption && ::GetFocus() == m_edit.GetSafeHwnd() && m_edit.GetSafeHwnd() && m_edit.GetItem() == item) return;
  // The tip stands over the text as the row draws it: its own text is 4 pixels in.
  CRect box;
  if (onCaption) {
    box.SetRect(cell.left + item->GetIndent() * kIndentWidth - 1, cell.top - 1, cell.right, cell.bottom);
    grid->GetPainter()->AdjustCaptionRect(item, box);
  } else {
    box = GetValueRect(row);
    box.InflateRect(1, 2, 0, 1);
  }
  CFont* font = grid->GetPainter()->GetItemFont(item, !onCaption);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(font);
  CSize size = dc.GetTextExtent(text);
  dc.SelectObject(old);
  if (box.Width() >= size.cx + 3) return;  // it fits
  // WindowProc takes the tip away as soon as the cursor is outside this area.
  m_rectTipArea = cell;
  ClientToScreen(&box);
  // In a mirrored window the conversion to the screen can exchange left and right.
  box.NormalizeRect();
  // Right to left the text ends where the row's text begins, at the right.
  if (GetExStyle() & WS_EX_LAYOUTRTL) {
    CRect screenCell(cell);
    ClientToScreen(&screenCell);
    screenCell.NormalizeRect();
    box.left = onCaption ? screenCell.right - item->GetIndent() * kIndentWidth - size.cx - 7 : box.right - size.cx - 8;
  }
  m_tip.Show(this, text, box, font);
  TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&track);
}

// TRUE means the key is used up and the list box does not see it. Left on a closed item and Right
// on an open one are not taken here and go on to the list box.
BOOL CTKPPropertyGridView::OnKeyDown(UINT key) {
  CTKPPropertyGridItem* item = GetSelectedItem();
  bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (ctrl && (key == VK_LEFT || key == VK_RIGHT)) {
    CTKPDrawUtil::MirrorArrowKey(this, key);
    SetDividerPos(GetDividerPos() + (key == VK_RIGHT ? 3 : -3));
    // Selecting the item again moves its edit and button to the new column width.
    if (m_pActiveItem) m_pActiveItem->OnSelect();
    Invalidate(FALSE);
    return TRUE;
  }
  if (item && !item->m_children.empty()) {
    if (key == VK_RIGHT && !item->m_bExpanded) return item->Expand(), TRUE;
    if (key == VK_LEFT && item->m_bExpanded) return item->Collapse(), TRUE;
  }
  // Enter opens or closes the selected item.
  if (key == VK_RETURN) {
    // Works for items without children too: Expand then notes the state and tells the owner, which
    // may add the children in answer.
    if (item) item->m_bExpanded ? item->Collapse() : item->Expand();
    return TRUE;
  }
  // F4, as Alt+Down, opens a drop-down item's list; the key then goes on as any other.
  if (key == VK_F4 && m_pActiveItem && (m_pActiveItem->m_nFlags & pgiHasComboButton))
    m_pActiveItem->OnInplaceButtonDown();
  // The active item may take the key itself: the view then does nothing more with it.
  return m_pActiveItem && m_pActiveItem->OnKeyDown(key);
}

// Goes through the rows one by one and asks the list box for each. Null and items without a row
// give -1.
int CTKPPropertyGridView::RowOf(const CTKPPropertyGridItem* item) const {
  for (int r = 0; item && r < GetCount(); ++r)
    if (GetItem(r) == item) return r;
  return -1;
}

// Accepts whatever row number it is given and answers null for one that does not exist; callers
// pass -1 on purpose. The pointer is the row's data, put there by InsertRows.
CTKPPropertyGridItem* CTKPPropertyGridView::GetItem(int row) const {
  if (!GetSafeHwnd() || row < 0 || row >= GetCount()) return nullptr;
  const LRESULT data = ::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<CTKPPropertyGridItem*>(data);
}

int CTKPPropertyGridView::GetDividerPos() const {
  if (!m_bProportionalDivider) return static_cast<int>(m_dDivider);
  CRect window;
  if (GetSafeHwnd()) GetWindowRect(&window);
  return static_cast<int>(m_dDivider * window.Width());
}

CRect CTKPPropertyGridView::GetValueRect(int row) const {
  CTKPPropertyGridItem* item = GetItem(row);
  return item ? item->GetValueRect() : CRect();
}

// Null unless the button is visible on an item. OnNavigate takes this as the test of whether the
// button is a stop for Tab.
CTKPPropertyGridInplaceButton* CTKPPropertyGridView::GetInplaceButton() {
  return m_button.m_pItem && m_button.GetSafeHwnd() && (m_button.GetStyle() & WS_VISIBLE) ? &m_button : nullptr;
}

// The list box names the nearest row even for a point outside the rows and reports that
// separately; both cases become -1 here.
int CTKPPropertyGridView::HitTestRow(CPoint point) const {
  if (!GetSafeHwnd()) return -1;
  BOOL outside = TRUE;
  const int row = static_cast<int>(CListBox::ItemFromPoint(point, outside));
  return outside || row >= GetCount() ? -1 : row;
}

// A list box does not notify its parent of a selection set by program, so the follow-up is called
// here. A row without an item clears the selection.
void CTKPPropertyGridView::SetCurSel(int row) {
  if (!GetItem(row)) row = -1;
  CListBox::SetCurSel(row);
  OnSelectionChanged();
}

// The one place where the active item changes, and also the way to put the controls right after
// rows moved or the size changed. The owner gets PGN_SELCHANGED each time an item is selected
// here, even if it is the same as before, so its handler must cope with repeats.
void CTKPPropertyGridView::OnSelectionChanged() {
  CTKPPropertyGridItem* selected = GetSelectedItem();
  // The same row again is left and taken again: its controls are placed anew.
  if (m_pActiveItem) m_pActiveItem->OnDeselect();
  if (selected) selected->OnSelect();
  m_pActiveItem = selected;
  if (selected)
    if (CTKPPropertyGrid* grid = GetGrid()) grid->OnSelectionChanged(selected);
}

void CTKPPropertyGridView::OnReflectSelChange() { OnSelectionChanged(); }

// The list is asked before the edit, because an item with both has the edit visible under its row
// while the list is open.
CTKPPropertyGridItem* CTKPPropertyGridView::GetEditedItem() const {
  if (m_list.GetSafeHwnd() && m_list.GetItem()) return m_list.GetItem();
  if (m_edit.GetSafeHwnd() && (m_edit.GetStyle() & WS_VISIBLE)) return m_edit.GetItem();
  return nullptr;
}

CWnd* CTKPPropertyGridView::GetInplaceControl() {
  if (m_list.GetSafeHwnd() && m_list.GetItem()) return &m_list;
  if (m_edit.GetSafeHwnd() && (m_edit.GetStyle() & WS_VISIBLE) && m_edit.GetItem()) return &m_edit;
  return nullptr;
}

// TRUE only if the edit really has the keyboard in the end. The owner can refuse the edit, and
// OnNavigate then looks for the next stop.
BOOL CTKPPropertyGridView::EditItem(int row) {
  CTKPPropertyGridItem* item = GetItem(row);
  if (!item || !(item->m_nFlags & pgiHasEdit)) return FALSE;
  if (GetCurSel() != row) SetCurSel(row);
  item->OnSelect();
  item->SetFocusToInplaceControl();
  return ::GetFocus() == m_edit.GetSafeHwnd() && m_edit.GetItem() == item;
}

// Ends whatever is open, the list before the edit. Apply and Cancel normally close the list by
// moving the focus; Destroy covers the case that it did not have the focus. For a cancelled edit
// the flag sends OnValidateEdit down its cancelling path.
void CTKPPropertyGridView::EndEdit(BOOL commit) {
  if (m_list.GetSafeHwnd() && m_list.GetItem()) {
    if (commit)
      m_list.Apply();
    else
      m_list.Cancel();
    m_list.Destroy();
  }
  if (CTKPPropertyGridItem* item = m_edit.GetItem()) {
    if (!commit) m_edit.m_bCancelled = TRUE;
    item->OnValidateEdit();
  }
}

void CTKPPropertyGridView::OnClick(UINT message, UINT flags, CPoint point) {
  // The item under the cursor before anything changes, kept just for comparison. If ending an edit
  // shifts the rows, the click merely selects the row now under the cursor and does not toggle or
  // open an item the user did not aim at.
  CTKPPropertyGridItem* pressed = ItemFromPoint(point);
  if (message == WM_LBUTTONDOWN) {
    SetFocus();
    if (::GetFocus() != m_hWnd) return;  // a control kept the focus (its value refused)
  }
  // Taking the focus may have ended an edit and changed the rows: the item is asked again.
  const int row = HitTestRow(point);
  CTKPPropertyGridItem* item = GetItem(row);
  if (!item) return;
  if (message != WM_LBUTTONDOWN) {
    // A double click or right click: the row's item, then the owner when the row is still there.
    if (message == WM_LBUTTONDBLCLK)
      item->OnLButtonDblClk();
    else
      item->OnRButtonDown();
    // The handler may have removed the item, so only its address is compared with what is under
    // the cursor now, and the owner is told if the item is still there.
    if (ItemFromPoint(point) == item)
      SendNotifyMessage(message == WM_LBUTTONDBLCLK ? PGN_DBLCLK : PGN_RCLICK, reinterpret_cast<LPARAM>(item));
    return;
  }
  // An item that takes the click keeps the view from selecting its row.
  if (item == pressed && item->OnLButtonDown(flags, point)) return;
  SetCurSel(row);
}

// A category's box lies from 0 to 14, as does that of an item directly in it; one level deeper it
// is 14 to 28. Both edges count.
BOOL CTKPPropertyGridView::HitTestExpandBox(const CTKPPropertyGridItem* item, int x) const {
  if (!item) return FALSE;
  // The box stands in the margin at the item's own level; a category's one step further in.
  const int left = kIndentWidth * (item->GetIndent() - (item->m_bCategory ? 0 : 1));
  return x >= left && x <= left + kIndentWidth;
}

void CTKPPropertyGridView::DrawListOption(const DRAWITEMSTRUCT& draw) {
  CTKPPropertyGridItem* item = m_list.GetItem();
  CTKPPropertyGrid* grid = GetGrid();
  if (!item || !grid) return;
  int entry = static_cast<int>(draw.itemID);
  if (entry < 0) return;  // an empty list draws only its focus
  // The row's option, as long as it is still one of the item's (options added meanwhile may
  // have moved them).
  const CTKPPropertyGridOption* option = nullptr;
  // The address is compared with the item's options before it is used. An option removed since
  // then is drawn as null instead of being read after its release.
  if (entry >= 0 && entry < m_list.GetCount()) {
    const auto* data = reinterpret_cast<const CTKPPropertyGridOption*>(m_list.GetItemData(entry));
    for (int index = 0; index < item->m_constraints.GetCount(); ++index)
      if (item->m_constraints.GetOption(index) == data) option = data;
  }
  CDC* dc = CDC::FromHandle(draw.hDC);
  CFont* old = dc->SelectObject(grid->GetPainter()->GetItemFont(item, TRUE));
  item->OnDrawItemConstraint(dc, option, draw.rcItem, (draw.itemState & ODS_SELECTED) != 0);
  dc->SelectObject(old);
}

BEGIN_MESSAGE_MAP(CTKPPropertyGridView, CListBox)
ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, OnReflectDrawItem)
ON_MESSAGE(WM_REFLECT_BASE + WM_MEASUREITEM, OnReflectMeasureItem)
ON_CONTROL_REFLECT(LBN_SELCHANGE, OnReflectSelChange)
END_MESSAGE_MAP()

LRESULT CTKPPropertyGridView::OnReflectDrawItem(WPARAM, LPARAM lParam) {
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  return TRUE;
}

LRESULT CTKPPropertyGridView::OnReflectMeasureItem(WPARAM, LPARAM lParam) {
  MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  return TRUE;
}

void CTKPPropertyGridView::MeasureItem(LPMEASUREITEMSTRUCT measure) {
  // The common height stands as the answer when no grid is there to ask, as during creation.
  measure->itemHeight = static_cast<UINT>(m_nRowHeight);
  if (CTKPPropertyGrid* grid = GetGrid()) grid->GetPainter()->MeasureItem(measure);
}

void CTKPPropertyGridView::DrawItem(LPDRAWITEMSTRUCT draw) {
  auto* item = reinterpret_cast<CTKPPropertyGridItem*>(draw->itemData);
  CTKPPropertyGrid* grid = GetGrid();
  // A negative row is the focus drawing of an empty list box and has no item.
  if (!item || !grid || static_cast<int>(draw->itemID) < 0) return;
  CTKPPropertyGridPainter* painter = grid->GetPainter();
  CDC* dc = CDC::FromHandle(draw->hDC);
  const int row = static_cast<int>(draw->itemID);
  CRect rect(draw->rcItem);
  if (row == GetCount() - 1) {
    // Below the last row the view shows its background.
    CRect client;
    GetClientRect(&client);
    if (client.bottom > rect.bottom)
      dc->FillSolidRect(CRect(client.left, rect.bottom, client.right, client.bottom), painter->GetDefaultStyle().m_clrBack);
  }
  // With the owner-draw style the owner may draw the row and says so by answering 1; another
  // answer leaves it to the painter.
  if ((grid->GetStyle() & PGS_OWNERDRAW) && grid->SendNotifyMessage(PGN_DRAWITEM, reinterpret_cast<LPARAM>(draw)) == 1)
    return;
  painter->DrawItem(draw);
}

// Draws background and rows into a buffer, so the screen does not flicker. The list box is called
// directly with the buffer's context in wParam; sending the message to the window would come back
// here.
void CTKPPropertyGridView::Paint(HDC target) {
  CRect client;
  GetClientRect(&client);
  CTKPPropertyGrid* grid = GetGrid();
  if (!grid) return;
  CTKPOffscreenDC dc(target, client);
  grid->GetPainter()->FillView(&dc, TRUE);
  CListBox::WindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
}

LRESULT CTKPPropertyGridView::ScrollDefault(UINT message, WPARAM wParam, LPARAM lParam, BOOL repaint) {
  const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
  // The in-place controls scroll with the rows, as children of the view.
  if (repaint) {
    Invalidate(FALSE);
    // The view clips its children when painting, so repainting it does not renew them; each is
    // marked separately.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
      ::InvalidateRect(child, nullptr, FALSE);
  }
  return result;
}

LRESULT CTKPPropertyGridView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message first passes this check while a tip is visible. The flag keeps messages sent
  // from inside the check from starting it again.
  if (m_tip.GetSafeHwnd() && (m_tip.GetStyle() & WS_VISIBLE) && !m_bInTipCheck) {
    m_bInTipCheck = true;
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // For a mouse move the position in the message counts, since the cursor may have gone on by
    // now.
    if (message == WM_MOUSEMOVE) cursor = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (!m_rectTipArea.PtInRect(cursor) || message == WM_MOUSEWHEEL) HideTip(true);
    switch (message) {
      case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN:
      case WM_RBUTTONUP: case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MOUSELEAVE:
        HideTip(false);
        break;
      default: break;
    }
    m_bInTipCheck = false;
  }
  switch (message) {
    case WM_PAINT: {
      // A context passed in wParam belongs to the caller, so painting goes straight there without
      // BeginPaint.
      if (wParam) {
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      Paint(hdc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: Paint(reinterpret_cast<HDC>(wParam)); return 0;
    // Paint covers the whole client area, so erasing beforehand would only add flicker.
    case WM_ERASEBKGND: return 1;
    // Tab is claimed here so that it reaches WM_CHAR below, where OnNavigate decides on the next
    // stop in place of the dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
    case WM_KEYDOWN:
      if (OnKeyDown(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_CHAR: {
      if (m_bDragging) return 0;  // the divider is moving
      CTKPPropertyGridItem* item = GetSelectedItem();
      if (item && !item->m_children.empty() && (wParam == L'+' || wParam == L'-')) {
        if (wParam == L'+') item->Expand();
        else item->Collapse();
        return 0;
      }
      // Tab goes on from the rows: into the selected item's value, else to the grid's next stop.
      if (wParam == L'\t') {
        if (CTKPPropertyGrid* grid = GetGrid()) grid->OnNavigate(0, (GetKeyState(VK_SHIFT) & 0x8000) == 0, item);
        return 0;
      }
      // Enter on an item with children has already opened or closed it as a key; its character
      // must not open the edit as well.
      if (item && !(wParam == L'\r' && !item->m_children.empty()) && item->OnChar(static_cast<UINT>(wParam))) return 0;
      break;
    }
    case WM_SYSKEYDOWN:
      if ((wParam == VK_DOWN || wParam == VK_UP) && m_pActiveItem && (m_pActiveItem->m_nFlags & pgiHasComboButton))
        m_pActiveItem->OnInplaceButtonDown();
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(&p);
        if (HitTestDivider(p.x)) {
          static const HCURSOR divider = CTKPResourceLoader::Get()->LoadCursor(TKP_IDC_SPLITH);
          ::SetCursor(divider ? divider : ::LoadCursorW(nullptr, IDC_SIZEWE));
          return TRUE;
        }
      }
      break;
    case WM_MOUSEMOVE:
      if (m_bDragging) {
        // The controls follow the divider.
        SetDividerPos(static_cast<short>(LOWORD(lParam)));
        if (m_pActiveItem) m_pActiveItem->OnSelect();
        Invalidate(FALSE);
      } else {
        UpdateTip(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      }
      break;
    case WM_LBUTTONUP: {
      // Dragging is not ended here directly: releasing the capture brings WM_CAPTURECHANGED, which
      // clears the flag. A capture lost in another way ends the drag by the same path.
      if (m_bDragging) ReleaseCapture();
      if (CTKPPropertyGridItem* item = ItemFromPoint(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
        item->OnLButtonUp();
      break;
    }
    case WM_CAPTURECHANGED: m_bDragging = false; break;
    case WM_LBUTTONDOWN:
      if (HitTestDivider(static_cast<short>(LOWORD(lParam)))) {
        SetFocus();
        SetCapture();
        // An open edit is ended before the drag, so the cell does not change its size while text
        // is being typed.
        if (m_pActiveItem) m_pActiveItem->OnValidateEdit();
        m_bDragging = true;
        return 0;
      }
      // The list box does not get the plain click, so its own selecting does not interfere;
      // OnClick selects the row.
      OnClick(message, static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      OnClick(message, static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return result;
    }
    case WM_MEASUREITEM: {
      // The drop-down list (id 0) asks once, while it is made.
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure->CtlType != ODT_LISTBOX || measure->CtlID != 0) break;
      // A first height, never below 8. The list sets the measured height itself once its options
      // are known.
      measure->itemHeight = static_cast<UINT>(std::max(m_nRowHeight - 2, 8));
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (draw->CtlType != ODT_LISTBOX || draw->hwndItem != m_list.GetSafeHwnd()) break;
      DrawListOption(*draw);
      return TRUE;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // The edit stands in the value's cell: it takes the cell's colours (a read-only edit asks
      // with WM_CTLCOLORSTATIC).
      CTKPPropertyGridItem* item = m_edit.GetItem();
      CTKPPropertyGrid* grid = GetGrid();
      if (!item || !grid || reinterpret_cast<HWND>(lParam) != m_edit.GetSafeHwnd()) break;
      CTKPPropertyGridPainter* painter = grid->GetPainter();
      const COLORREF back = painter->GetItemBackColor(item, TRUE);
      // The brush is kept between calls and made anew when the colour changes. It has to outlive
      // this call because the edit paints with it after the handle is returned.
      if (!m_brEdit.GetSafeHandle() || m_clrEditBrush != back) {
        m_brEdit.DeleteObject();
        m_brEdit.CreateSolidBrush(back);
        m_clrEditBrush = back;
      }
      HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, painter->GetItemTextColor(item, TRUE));
      ::SetBkColor(dc, back);
      return reinterpret_cast<LRESULT>(m_brEdit.GetSafeHandle());
    }
    case WM_COMMAND:
      // The in-place controls all have id 0 (the button 0xFFFF): they are told apart by window.
      if (m_edit.GetSafeHwnd() && reinterpret_cast<HWND>(lParam) == m_edit.GetSafeHwnd()) {
        switch (HIWORD(wParam)) {
          case EN_CHANGE:
            if (m_edit.m_bReady)
              if (CTKPPropertyGrid* grid = GetGrid()) grid->SendNotifyMessage(PGN_EDITCHANGED, reinterpret_cast<LPARAM>(&m_edit));
            return 0;
          case EN_SETFOCUS: m_edit.OnSetFocusNotify(); return 0;
          case EN_KILLFOCUS: m_edit.OnKillFocusNotify(); return 0;
          default: break;
        }
      }
      // The button presses itself; the list applies and cancels by itself.
      if (lParam && (reinterpret_cast<HWND>(lParam) == m_button.GetSafeHwnd() ||
                     reinterpret_cast<HWND>(lParam) == m_list.GetSafeHwnd()))
        return 0;
      break;
    case WM_SIZE: {
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      // The value cell has a new width, so the controls of the selected row are placed again.
      OnSelectionChanged();
      return result;
    }
    case WM_NCPAINT: {
      // The border as the list box draws it, then the painter's frame over it.
      CTKPPropertyGrid* grid = GetGrid();
      if (!grid) break;
      CWindowDC dc(this);
      CListBox::WindowProc(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_NONCLIENT);
      grid->GetPainter()->FillView(&dc, FALSE);
      return 0;
    }
    // The list box's own scroll bar, and the wheel.
    case WM_VSCROLL: return ScrollDefault(message, wParam, lParam, lParam == 0);
    // The second argument pair leads to the list box; TRUE repaints rows and controls after every
    // turn of the wheel.
    case WM_MOUSEWHEEL: return ScrollDefault(message, wParam, lParam, TRUE);
    case WM_DESTROY:
      // The list and the tip are popups: they would outlive a view destroyed with its parent.
      m_list.Destroy();
      if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
      break;
    case WM_ENABLE:
      Invalidate(FALSE);
      break;
    default: break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

// ---- grid window -------------------------------------------------------------------------------

CTKPPropertyGrid::CTKPPropertyGrid()
    : m_pLinks(std::make_unique<CTKPPropertyGridLinks>(this)), m_pImageManager(std::make_unique<CTKPImageManager>()) {
  CTKPResourceLoader* loader = CTKPResourceLoader::Get();
  m_hSplitterCursor = loader->LoadCursor(TKP_IDC_SPLITV);
  m_hHandCursor = ::LoadCursorW(nullptr, IDC_HAND);
  if (!m_hHandCursor) m_hHandCursor = loader->LoadCursor(IDC_TK_HAND);
}
CTKPPropertyGrid::~CTKPPropertyGrid() = default;

CTKPPropertyGridView* CTKPPropertyGrid::CreateGridView() { return new CTKPPropertyGridView; }

// The view object is made at the first request, before it has a window, so items can be added
// ahead of Create. If CreateGridView yields null an ordinary view takes its place, and callers get
// no null.
CTKPPropertyGridView* CTKPPropertyGrid::GetGridView() {
  if (!m_pView) {
    CTKPPropertyGridView* view = CreateGridView();
    m_pView.reset(view ? view : new CTKPPropertyGridView);
  }
  return m_pView.get();
}

BOOL CTKPPropertyGrid::Create(const RECT& rect, CWnd* parent, UINT id, DWORD listStyle) {
  LPCWSTR gridClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW));
  if (!CWnd::CreateEx(0, gridClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_GROUP | WS_TABSTOP, rect,
                      parent, id))
    return FALSE;
  // No style: the rows SetVariableItemsHeight chose; a style given says which rows the grid has.
  if (!listStyle)
    listStyle = LBS_NOINTEGRALHEIGHT | (m_bVariableHeight ? LBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWFIXED);
  // From here on the style decides: one passed in with fixed rows overrides what
  // SetVariableItemsHeight set earlier.
  m_bVariableHeight = (listStyle & LBS_OWNERDRAWVARIABLE) != 0;
  if (!CreateViewWindow(listStyle)) return FALSE;
  // Shown only now, when the view inside exists, so an empty frame does not appear first.
  SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, SWP_SHOWWINDOW | SWP_NOZORDER);
  Layout();
  RefreshColors();
  return TRUE;
}

// With a client height of 400 and a help height of 100 the pane starts at 300. If hidden, it is an
// empty strip at the bottom edge, so layout code can use the result either way.
CRect CTKPPropertyGrid::GetHelpRect() const {
  CRect client;
  GetClientRect(&client);
  if (!m_bHelpVisible) return CRect(client.left, client.bottom, client.right, client.bottom);
  int top = client.bottom - m_nHelpHeight;
  return CRect(client.left, top < 0 ? 0 : top, client.right, client.bottom);
}

// The answer is a code: 1 for the splitter above the help pane, 2 for the one above the links, 3
// and up for a link (3 is the first), -1 for nothing. Splitters are the 3 pixels just above their
// pane.
int CTKPPropertyGrid::HitTest(CPoint point) const {
  if (m_bHelpVisible) {
    CRect help = GetHelpRect();
    if (point.y >= help.top - 3 && point.y < help.top) return 1;
  }
  if (!GetLinkCount()) return -1;
  CRect links = GetLinkRect();
  if (point.y >= links.top - 3 && point.y < links.top) return 2;
  if (!links.PtInRect(point)) return -1;
  CClientDC dc(const_cast<CTKPPropertyGrid*>(this));
  int link = const_cast<CTKPPropertyGridPainter&>(m_painter).DrawLinks(&dc, links, point);
  return link >= 0 ? link + 3 : -1;
}

// With height 400, help 100 and links 50, the help splitter takes 297 to 300 and the links lie
// from 247 to 297. Reposition subtracts the same 3 pixels per pane; both must change together.
CRect CTKPPropertyGrid::GetLinkRect() const {
  CRect client;
  GetClientRect(&client);
  int bottom = m_bHelpVisible ? GetHelpRect().top - 3 : client.bottom;
  if (!GetLinkCount()) return CRect(client.left, bottom, client.right, bottom);
  return CRect(client.left, std::max(0, bottom - m_nLinkHeight), client.right, bottom);
}

CTKPImageManager* CTKPPropertyGrid::GetImageManager() const {
  return m_pImageManager ? m_pImageManager.get() : CTKPImageManager::Get();
}

CTKPPropertyGridLink* CTKPPropertyGridLinks::Add(LPCWSTR caption) {
  auto link = std::make_unique<CTKPPropertyGridLink>();
  link->m_strCaption = caption;
  // The index is the position in the list. Each link is a separate object, so pointers handed out
  // stay valid while the list grows.
  link->m_nIndex = GetCount();
  m_links.push_back(std::move(link));
  return m_links.back().get();
}

CTKPPropertyGridLink* CTKPPropertyGrid::AddLink(LPCWSTR caption) {
  CTKPPropertyGridLink* link = m_pLinks->Add(caption);
  Layout();
  return link;
}

void CTKPPropertyGrid::RemoveAllLinks() {
  m_pLinks->RemoveAll();
  // The index of a link that no longer exists must not stay behind: the grid would keep the
  // keyboard for it.
  m_nFocusedLink = -1;
  Layout();
}

CTKPPropertyGridLink* CTKPPropertyGrid::GetLink(int index) const { return m_pLinks->GetAt(index); }

void CTKPPropertyGrid::OnLinkClick(int index, int x, int y) {
  CTKPPropertyGridLink* link = GetLink(index);
  if (!link) return;
  CPoint point(x, y);
  ClientToScreen(&point);
  // Stored in screen coordinates, ready for an owner that opens a menu at the link.
  link->m_ptClick = point;
  SendNotifyMessage(PGN_LINKCLICK, reinterpret_cast<LPARAM>(link));
}

// Links have no windows; the grid holds the keyboard for them and notes which one is meant. The
// flag keeps WM_SETFOCUS from handing the focus on to the rows.
void CTKPPropertyGrid::FocusLink(int index) {
  m_nFocusedLink = index;
  m_bInternalFocus = TRUE;
  SetFocus();
  m_bInternalFocus = FALSE;
  Invalidate(FALSE);
}

void CTKPPropertyGrid::OnLinkKey(UINT key) {
  int count = GetLinkCount();
  // Links can have gone since this one was focused; the index is brought back into the list first.
  if (m_nFocusedLink >= count) m_nFocusedLink = count - 1;
  CTKPDrawUtil::MirrorArrowKey(this, key);
  bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  switch (key) {
    case VK_TAB:
      if (shift) {
        if (m_nFocusedLink > 0) return FocusLink(m_nFocusedLink - 1);
        // Given up before moving on, so the grid no longer counts as the holder of a focused link.
        m_nFocusedLink = -1;
        Invalidate(FALSE);
        OnNavigate(4, FALSE, nullptr);
      } else {
        if (m_nFocusedLink + 1 < count) return FocusLink(m_nFocusedLink + 1);
        // From the last link on to the next control of the dialog; the rows when there is none.
        TabOutOfGrid();
      }
      return;
    case VK_RETURN: {
      // From the keyboard there is no cursor position; the lower left corner of the link stands in
      // for it.
      const CRect& box = GetLink(m_nFocusedLink)->m_rcLink;
      OnLinkClick(m_nFocusedLink, box.left, box.bottom);
      return;
    }
    case VK_LEFT:
    // The arrows go round: with three links, Left on the first (0) leads to the third (2).
    case VK_UP: return FocusLink(m_nFocusedLink > 0 ? m_nFocusedLink - 1 : count - 1);
    case VK_RIGHT:
    case VK_DOWN: return FocusLink(m_nFocusedLink + 1 < count ? m_nFocusedLink + 1 : 0);
    default: return;
  }
}

// Goes to the next row if Tab is set to pass through the rows and there is one, then to the first
// link, and at last out of the grid.
void CTKPPropertyGrid::TabOnFromRows() {
  if (m_bTabThroughRows && View().GetCurSel() + 1 < View().GetCount()) {
    View().SetCurSel(View().GetCurSel() + 1);
    View().SetFocus();
    return;
  }
  if (GetLinkCount()) return FocusLink(0);
  TabOutOfGrid();
}

// Decides where Tab leads. From tells where it comes from: below 0 outside, 0 the rows, 1 the
// edit, 2 the button, 4 the links, 5 the control after the grid. Item is the row concerned; if
// null, the selected one is used.
void CTKPPropertyGrid::OnNavigate(int from, BOOL forward, CTKPPropertyGridItem* item) {
  if (forward) {
    if (!item) item = View().GetSelectedItem();
    // Into the grid from the control before it: the rows; through the rows, the first one.
    if (from < 0) {
      View().SetFocus();
      if (m_bTabThroughRows && View().GetCount() > 0) {
        View().SetCurSel(0);
        View().OnSelectionChanged();
      }
      return;
    }
    // From the rows: the selected row's value, then on as from its edit.
    if (from == 0) {
      const int row = View().RowOf(item);
      if (row >= 0 && View().EditItem(row)) return;
      // The row has no edit or the owner refused it, so the search goes on as if the edit had just
      // been left: its button is next.
      from = 1;
    }
    // The stops after a value: its button, the next row, the links, the next control.
    if (from == 1 && item && View().GetInplaceButton() && View().m_button.m_pItem == item) {
      View().m_button.SetFocus();
      return;
    }
    if (from < 4) return TabOnFromRows();
    return TabOutOfGrid();
  }
  // Backward the stops are visited in the reverse order: 5 the next control of the dialog,
  // 4 the links, 3 the last row (through the rows only), 2 the row's button, 1 its edit,
  // 0 the rows, -1 the row before (through the rows only), -2 the previous control.
  if (!item) item = View().GetSelectedItem();
  auto selectRow = [&](int row) {
    View().SetCurSel(row);
    View().SetFocus();
    item = View().GetItem(row);
  };
  int at = from;
  // Every stop at most once round; the rows (0) always take the focus.
  for (int step = 0; step < 8; ++step) {
    // One stop further back, and from the far end round to the links. Coming from 5 it tries 4,
    // then 3, 2, 1 and 0, and the rows take the focus at the latest. Coming from 0 it tries -1,
    // then -2.
    at = at <= -2 ? 4 : at - 1;
    if (at == from) return;
    switch (at) {
      case 4:
        if (GetLinkCount()) return FocusLink(GetLinkCount() - 1);
        break;
      case 3:
        if (m_bTabThroughRows && View().GetCount() > 0) selectRow(View().GetCount() - 1);
        break;
      case 2:
        if (item && View().GetInplaceButton() && View().m_button.m_pItem == item) {
          View().m_button.SetFocus();
          return;
        }
        break;
      case 1:
        if (item && (item->GetFlags() & pgiHasEdit) &&
            View().EditItem(View().RowOf(item)))
          return;
        break;
      case 0:
        View().SetFocus();
        return;
      case -1:
        if (m_bTabThroughRows && View().RowOf(item) > 0) {
          selectRow(View().RowOf(item) - 1);
          // The next round lowers this to 2, so the previous row is entered from its end: button,
          // then edit, then the row itself.
          at = 3;  // on with that row's button and edit
        }
        break;
      default: {
        HWND previous = GetNextTabWindow(TRUE);
        if (previous) {
          ::SetFocus(previous);
          return;
        }
        break;
      }
    }
  }
}

// The dialog search goes round and can end at the grid again or at one of its children. Neither is
// a way out, so both give null.
HWND CTKPPropertyGrid::GetNextTabWindow(BOOL previous) const {
  CWnd* parent = GetParent();
  HWND next = parent ? ::GetNextDlgTabItem(parent->GetSafeHwnd(), m_hWnd, previous) : nullptr;
  return next && next != m_hWnd && !::IsChild(m_hWnd, next) ? next : nullptr;
}

void CTKPPropertyGrid::TabOutOfGrid() {
  if (HWND next = GetNextTabWindow(FALSE))
    ::SetFocus(next);
  else
    OnNavigate(-1, TRUE, nullptr);  // round to the rows
}

void CTKPPropertyGrid::BeginSplitterDrag(int splitter, int y) {
  CRect client;
  GetClientRect(&client);
  m_nDragSplitter = splitter;
  // The lower edge of the pane being sized. With client height 400 and help 100 it is 400 for the
  // help splitter and 297 for the links, whose pane ends above the help splitter.
  m_nDragLimit = client.bottom - (splitter == 2 && m_bHelpVisible ? m_nHelpHeight + 3 : 0);
  // The bar is drawn over the rows too, so the children must not clip it away.
  m_dwDragClipStyles = GetStyle() & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  ModifyStyle(m_dwDragClipStyles, 0);
  SetCapture();
  // Paints still pending (the focus just moved) would wipe parts of the bar and leave them
  // behind when it is inverted away.
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  m_rcTrack.SetRect(0, y, client.Width(), y + 3);
  InvertTrackBar();
}

void CTKPPropertyGrid::TrackSplitter(int y) {
  // A pane keeps 18 pixels at least and leaves 45 above its splitter.
  int top = std::max(45, std::min(y, m_nDragLimit - 20));
  // Bar position in numbers: with the limit at 400, a mouse at 10 gives 45 and one at 395 gives
  // 380. An unchanged position is left alone.
  if (top == m_rcTrack.top) return;
  // Drawing by inversion is undone by drawing again, so the bar is inverted once at the old place
  // and once at the new one. An odd number of calls would leave a trace.
  InvertTrackBar();
  m_rcTrack.MoveToY(top);
  InvertTrackBar();
}

// Without commit the old heights stay, which is how Escape and a lost capture cancel the drag.
// Calling it with no drag under way does nothing.
void CTKPPropertyGrid::EndSplitterDrag(BOOL commit) {
  const int splitter = m_nDragSplitter;
  if (!splitter) return;
  // Cleared first: releasing the capture comes back here through WM_CAPTURECHANGED.
  m_nDragSplitter = 0;
  // Taken away while the clip styles are still off. With clipping back on, the part of the bar
  // over the rows would remain.
  InvertTrackBar();
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  ModifyStyle(0, m_dwDragClipStyles);
  // The bar at 380 with the limit at 400 gives a height of 400 - 382 = 18, the smallest a pane can
  // become.
  if (commit) (splitter == 1 ? m_nHelpHeight : m_nLinkHeight) = std::max(0, m_nDragLimit - static_cast<int>(m_rcTrack.top + 2));
  m_rcTrack.SetRectEmpty();
  Layout();
  Invalidate(FALSE);
  // The grid took the keyboard for the drag; unless a link has it, it returns to the rows.
  if (::GetFocus() == m_hWnd && m_nFocusedLink < 0) View().SetFocus();
}

void CTKPPropertyGrid::InvertTrackBar() {
  if (m_rcTrack.IsRectEmpty() || !GetSafeHwnd()) return;
  CClientDC dc(this);
  DrawTrackSplitter(&dc);
}

void CTKPPropertyGrid::DrawTrackSplitter(CDC* dc) const {
  CBrush brush(CTKPColorTable::Get().GetColor(COLOR_BTNFACE));
  CBrush* old = dc->SelectObject(&brush);
  // PATINVERT combines the brush with what is on screen, so a second call with the same rectangle
  // restores the picture.
  dc->PatBlt(m_rcTrack.left, m_rcTrack.top, m_rcTrack.Width(), m_rcTrack.Height(), PATINVERT);
  dc->SelectObject(old);
}

// The toolbar is made when it is first shown and later just shown or hidden. If it cannot be made,
// the state and layout stay unchanged.
void CTKPPropertyGrid::ShowToolBar(BOOL show) {
  if (show && !m_wndToolBar.GetSafeHwnd() && GetSafeHwnd()) {
    if (!m_wndToolBar.Create(WS_CHILD | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_NODIVIDER |
                                 CCS_NORESIZE | CCS_NOPARENTALIGN,
                             CRect(0, 0, 0, 0), this, 0))
      return;
    // The toolbar must know the structure's size before buttons are added.
    m_wndToolBar.SetButtonStructSize(sizeof(TBBUTTON));
    m_wndToolBar.SendMessage(TB_SETIMAGELIST, 0, 0);
    TBBUTTON buttons[2] = {};
    static const WCHAR* const kTexts[2] = {L"Categorized", L"Alphabetical"};
    for (int i = 0; i < 2; ++i) {
      buttons[i].iBitmap = I_IMAGENONE;
      // Counts on the two command ids being consecutive, with alphabetical right after
      // categorized.
      buttons[i].idCommand = static_cast<int>(ID_TKPPROPERTYGRID_CATEGORIZED) + i;
      buttons[i].fsState = TBSTATE_ENABLED;
      buttons[i].fsStyle = BTNS_CHECKGROUP | BTNS_AUTOSIZE;
      buttons[i].iString = reinterpret_cast<INT_PTR>(kTexts[i]);
    }
    m_wndToolBar.AddButtons(2, buttons);
  }
  m_bToolBarVisible = show && m_wndToolBar.GetSafeHwnd();
  if (m_wndToolBar.GetSafeHwnd()) m_wndToolBar.ShowWindow(m_bToolBarVisible ? SW_SHOW : SW_HIDE);
  UpdateToolbarButtons();
  Layout();
}

void CTKPPropertyGrid::UpdateToolbarButtons() {
  if (!m_bToolBarVisible || !m_wndToolBar.GetSafeHwnd()) return;
  // The order is 0 or 1 for the two buttons; with another order neither is checked.
  int sort = View().GetPropertySort();
  m_wndToolBar.SetState(ID_TKPPROPERTYGRID_CATEGORIZED, TBSTATE_ENABLED | (sort == 0 ? TBSTATE_CHECKED : 0));
  m_wndToolBar.SetState(ID_TKPPROPERTYGRID_ALPHABETICAL, TBSTATE_ENABLED | (sort == 1 ? TBSTATE_CHECKED : 0));
}

CString CTKPPropertyGrid::GetToolTipText(UINT id) {
  // The string of the button's id, so that a translated string table names the buttons; the
  // sort buttons keep their names in a program without the toolkit's strings.
  CString text;
  if (CTKPResourceLoader::Get()->LoadString(text, id) && !text.IsEmpty()) return text;
  if (id == ID_TKPPROPERTYGRID_CATEGORIZED) return L"Categorized";
  if (id == ID_TKPPROPERTYGRID_ALPHABETICAL) return L"Alphabetical";
  return CString();
}

void CTKPPropertyGrid::RefreshColors() {
  m_painter.GetDefaultStyle().ResetColors();
  m_painter.RefreshMetrics();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CTKPPropertyGrid::OnSortChanged() {
  UpdateToolbarButtons();
  // Null makes this a repaint of the help pane only; no selection change is reported.
  OnSelectionChanged(nullptr);
  SendNotifyMessage(PGN_SORTCHANGED, GetDlgCtrlID());
}

BOOL CTKPPropertyGrid::CreateViewWindow(DWORD listStyle) {
  CRect client;
  GetClientRect(&client);
  if (!View().CreateEx(WS_EX_STATICEDGE, L"LISTBOX", L"",
                       listStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_TABSTOP |
                           LBS_NOTIFY,
                       client, this, 0))
    return FALSE;
  HFONT font = static_cast<HFONT>(m_painter.GetDefaultStyle().m_fontNormal.GetSafeHandle());
  TEXTMETRICW metrics = {};
  CClientDC dc(GetGridView());
  HGDIOBJ old = ::SelectObject(dc.m_hDC, font);
  ::GetTextMetricsW(dc.m_hDC, &metrics);
  ::SelectObject(dc.m_hDC, old);
  // Never less than 16 pixels: text 13 high gives 17, text 11 high gives 15 and is raised to 16.
  View().m_nRowHeight = metrics.tmHeight + 4 > 16 ? metrics.tmHeight + 4 : 16;
  View().SetFont(&m_painter.GetDefaultStyle().m_fontNormal, FALSE);
  View().SetItemHeight(0, static_cast<UINT>(View().m_nRowHeight));
  return TRUE;
}

void CTKPPropertyGrid::SetVariableItemsHeight(BOOL variable) {
  if (m_bVariableHeight == variable) return;
  m_bVariableHeight = variable;
  if (!View().GetSafeHwnd()) return;
  // A list box's rows are fixed or variable from its creation: the view window is made again.
  View().EndEdit(TRUE);
  // Only the window goes. The items belong to the view object and stay, and Refresh builds their
  // rows in the new window. The in-place controls were its children and are made again when next
  // needed.
  View().DestroyWindow();
  if (!CreateViewWindow(LBS_NOINTEGRALHEIGHT | (variable ? LBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWFIXED))) return;
  Layout();
  View().Refresh();
}

void CTKPPropertyGrid::Layout() {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  Reposition(client.Width(), client.Height());
}

// The rows get what the other parts leave. For height 400, help 100 and links 50 that is 400 - 103
// - 53 = 244, less 25 at the top if the toolbar is shown.
void CTKPPropertyGrid::Reposition(int cx, int cy) {
  // While rows are held back (many items going at once) the panes are left as they are.
  if (!GetSafeHwnd() || !View().GetSafeHwnd() || View().IsUpdateLocked()) return;
  if (m_bHelpVisible) cy -= m_nHelpHeight + 3;
  if (GetLinkCount()) cy -= m_nLinkHeight + 3;
  int top = 0;
  if (m_bToolBarVisible) {
    m_wndToolBar.MoveWindow(1, 1, std::max(0, cx - 2), 23);
    top = 25;
  }
  View().MoveWindow(0, top, cx, std::max(0, cy - top));
  Invalidate(FALSE);
}

void CTKPPropertyGrid::ShowHelp(BOOL show) {
  m_bHelpVisible = show;
  Layout();
}

// The help pane describes the selected item, so it is repainted each time. The owner hears of it
// only if there is an item.
void CTKPPropertyGrid::OnSelectionChanged(CTKPPropertyGridItem* item) {
  if (GetSafeHwnd()) InvalidateRect(GetHelpRect(), FALSE);
  if (item) SendNotifyMessage(PGN_SELCHANGED, reinterpret_cast<LPARAM>(item));
}

void CTKPPropertyGrid::PaintHelp(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  CRect help = m_bHelpVisible ? GetHelpRect() : CRect();
  m_painter.FillPropertyGrid(&dc, client, help, View().GetSelectedItem());
  if (GetLinkCount()) m_painter.DrawLinks(&dc, GetLinkRect(), CPoint(0, 0));
}

// Typed text is committed before the rows are rebuilt.
void CTKPPropertyGrid::RefreshView() {
  View().EndEdit(TRUE);
  View().Refresh();
}

// Sent and answered at once, to the owner window or else the parent; without either the answer is
// 0. Several callers pass pointers to local structures, which the receiver must not keep.
LRESULT CTKPPropertyGrid::SendNotifyMessage(WPARAM code, LPARAM param) {
  CWnd* target = GetOwner();
  if (!target) target = GetParent();
  return target ? target->SendMessage(PGWM_NOTIFY, code, param) : 0;
}

LRESULT CTKPPropertyGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: Layout(); break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(&p);
        int hit = HitTest(p);
        if (hit == 1 || hit == 2) {
          ::SetCursor(m_hSplitterCursor ? m_hSplitterCursor : ::LoadCursorW(nullptr, IDC_SIZENS));
          return TRUE;
        }
        if (hit >= 3) {
          ::SetCursor(m_hHandCursor);
          return TRUE;
        }
      }
      break;
    case WM_LBUTTONDOWN: {
      int hit = HitTest(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      if (hit >= 3) {
        // An open edit is committed before the link takes the keyboard.
        View().EndEdit(TRUE);
        FocusLink(hit - 3);
        return 0;
      }
      if (hit == 1 || hit == 2) {
        View().EndEdit(TRUE);
        // The grid takes the keyboard for the drag, so that Escape can cancel it.
        m_bInternalFocus = TRUE;
        SetFocus();
        m_bInternalFocus = FALSE;
        BeginSplitterDrag(hit, static_cast<short>(HIWORD(lParam)));
        return 0;
      }
      // Anywhere else (the help pane, the toolbar row) the grid takes the keyboard, which goes
      // on to the rows.
      SetFocus();
      break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      if (m_nDragSplitter) {
        // Only the bar follows the mouse; the panes take their new heights on release.
        TrackSplitter(static_cast<short>(HIWORD(lParam)));
        if (message == WM_LBUTTONUP) EndSplitterDrag(TRUE);
        return 0;
      }
      if (message == WM_LBUTTONUP && m_nFocusedLink >= 0) {
        // A link is chosen when the button comes up over the link it went down on.
        int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        // Link codes begin at 3, hence the 3 added to the index.
        if (HitTest(CPoint(x, y)) == m_nFocusedLink + 3) OnLinkClick(m_nFocusedLink, x, y);
        return 0;
      }
      break;
    case WM_CAPTURECHANGED:
      // After a normal release this comes from the grid's own ReleaseCapture, when the drag is
      // already marked as over, and does nothing. Otherwise the drag is cancelled.
      EndSplitterDrag(FALSE);
      break;
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->code == TTN_NEEDTEXTW || header->code == TTN_NEEDTEXTA) {
        CString text = GetToolTipText(static_cast<UINT>(header->idFrom));
        if (text.IsEmpty()) break;
        // Cut to the notification's own buffer.
        if (header->code == TTN_NEEDTEXTW) {
          auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
          // One place is kept free for the terminating zero, which the next line sets because
          // wcsncpy leaves it out when the text is cut.
          wcsncpy(tip->szText, text, _countof(tip->szText) - 1);
          tip->szText[_countof(tip->szText) - 1] = 0;
        } else {
          auto* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
          ::WideCharToMultiByte(CP_ACP, 0, text, -1, tip->szText, _countof(tip->szText), nullptr, nullptr);
          tip->szText[_countof(tip->szText) - 1] = 0;
        }
        ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
      }
      // The flat toolbar leaves its background to its parent: the grid's own colour.
      auto* draw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
      if (draw->hdr.hwndFrom == m_wndToolBar.GetSafeHwnd() && draw->hdr.code == NM_CUSTOMDRAW &&
          draw->dwDrawStage == CDDS_PREPAINT) {
        CRect bar;
        m_wndToolBar.GetClientRect(&bar);
        ::SetBkColor(draw->hdc, m_painter.m_clrBackground);
        ::ExtTextOutW(draw->hdc, 0, 0, ETO_OPAQUE, &bar, nullptr, 0, nullptr);
        return CDRF_DODEFAULT;
      }
      break;
    }
    case WM_KEYDOWN:
      if (m_nDragSplitter && wParam == VK_ESCAPE) {
        EndSplitterDrag(FALSE);
        return 0;
      }
      if (m_nFocusedLink >= 0 && GetLinkCount()) {
        OnLinkKey(static_cast<UINT>(wParam));
        return 0;
      }
      break;
    case WM_SETFOCUS: {
      // The grid keeps the focus only for a link; otherwise it goes on to the rows. Shift+Tab
      // from the next control comes back to the last link.
      if (m_bInternalFocus || m_nFocusedLink >= 0 || !View().GetSafeHwnd()) break;
      HWND from = reinterpret_cast<HWND>(wParam);
      const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      // The window that had the focus shows where the user comes from. From the control after the
      // grid with Shift, the walk begins behind the links (5); from the one before it without
      // Shift, at the rows (-2).
      if (from && from == GetNextTabWindow(FALSE) && shift) {
        OnNavigate(5, FALSE, nullptr);
        return 0;
      }
      if (from && from == GetNextTabWindow(TRUE) && !shift) {
        OnNavigate(-2, TRUE, nullptr);
        return 0;
      }
      View().SetFocus();
      break;
    }
    case WM_KILLFOCUS:
      if (m_nFocusedLink >= 0) {
        // The grid holds the keyboard for a link only as long as it has the focus. If the index
        // stayed, a later focus would not go on to the rows.
        m_nFocusedLink = -1;
        Invalidate(FALSE);
      }
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == ID_TKPPROPERTYGRID_CATEGORIZED || LOWORD(wParam) == ID_TKPPROPERTYGRID_ALPHABETICAL) {
        View().SetPropertySort(LOWORD(wParam) == ID_TKPPROPERTYGRID_CATEGORIZED ? 0 : 1);
        // A click checks the button by itself even when the order does not change, and
        // SetPropertySort then reports nothing, so the buttons are matched to the real order here.
        UpdateToolbarButtons();
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWnd, &ps);
      {
        // Drawn off screen, then copied: the panes do not flicker while a splitter moves.
        CRect client;
        GetClientRect(&client);
        CTKPOffscreenDC offscreen(hdc, client);
        PaintHelp(offscreen);
      }
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: PaintHelp(*CDC::FromHandle(reinterpret_cast<HDC>(wParam))); return 0;
    case WM_ENABLE:
      // The rows are a window of their own and have to be enabled or disabled along with the grid.
      if (View().GetSafeHwnd()) View().EnableWindow(static_cast<BOOL>(wParam));
      Invalidate(FALSE);
      break;
    case WM_ERASEBKGND: return 1;
    case WM_SYSCOLORCHANGE:
      m_painter.RefreshMetrics();
      Invalidate(FALSE);
      break;
    default: break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
