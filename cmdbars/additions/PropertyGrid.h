// The property grid: named values of an object in two columns, grouped under categories.
// The grid window holds the view that draws and hits the rows and the in-place edit and
// drop-down list shared by all rows; everything that happens is told to the owner through
// PGWM_NOTIFY.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "classlib/Afx.h"
#include "cmdbars/additions/MaskedEdit.h"
#include "cmdbars/additions/PropertyGridPainter.h"
#include "cmdbars/common/ImageManager.h"

constexpr UINT PGWM_NOTIFY = WM_USER + 9951;  // 10975: wParam a code, lParam its argument

enum TKPPropertyGridNotify : WPARAM {
  PGN_SORTCHANGED = 1,
  PGN_SELCHANGED = 2,
  PGN_VALUECHANGED = 3,
  PGN_EDITCHANGED = 4,  // lParam the in-place edit, whose text changed
  PGN_BUTTONDOWN = 5,  // the in-place button of a writable item; answer 1 when handled
  PGN_DRAWITEM = 6,     // lParam a DRAWITEMSTRUCT*, with grid style PGS_OWNERDRAW; answer 1 when drawn
  PGN_EXPANDCHANGED = 7,
  PGN_DBLCLK = 8,
  PGN_RCLICK = 9,
  PGN_LINKCLICK = 10,   // lParam the CTKPPropertyGridLink*
  PGN_BEGINEDIT = 11,   // lParam a PropertyGridEditNotify*; set its cancel flag to refuse
  PGN_ENDEDIT = 12,     // the same; the owner may also replace the text
  PGN_CANCELEDIT = 13,
};

// A grid with this style lets its owner draw the rows (PGN_DRAWITEM).
constexpr DWORD PGS_OWNERDRAW = 0x10;

// The sort commands of the grid's toolbar row.
constexpr UINT ID_TKPPROPERTYGRID_CATEGORIZED = 9950;
constexpr UINT ID_TKPPROPERTYGRID_ALPHABETICAL = 9951;

class CTKPPropertyGridItem;
class CTKPPropertyGridInplaceEdit;
class CTKPPropertyGridInplaceButton;
class CTKPPropertyGridInplaceList;

// One choice of an item's drop-down list: its text, a value of the caller's own and an image of
// the grid's image manager (-1 for none), its place in the list and the item it belongs to. The
// option list holds a reference and releases it.
class CTKPPropertyGridOption : public CCmdTarget {
 public:
  CString m_strText;
  DWORD_PTR m_dwData = 0;
  int m_nImage = -1;
  int m_nIndex = 0;
  CTKPPropertyGridItem* m_pOwner = nullptr;
};

// An item's options, in order, with the one last chosen from the list or by stepping.
class CTKPPropertyGridOptionList : public CCmdTarget {
 public:
  explicit CTKPPropertyGridOptionList(CTKPPropertyGridItem* owner) : m_pOwner(owner) {}
  ~CTKPPropertyGridOptionList() override;
  CTKPPropertyGridOptionList(const CTKPPropertyGridOptionList&) = delete;
  CTKPPropertyGridOptionList& operator=(const CTKPPropertyGridOptionList&) = delete;
  // Appends an option (its index is its place) and tells the owner; returns the index.
  virtual int AddConstraint(LPCWSTR text, DWORD_PTR data = 0, int image = -1);
  // Orders the options by text (ordinal, case-sensitive); each keeps its stored index.
  virtual void Sort();
  // Releases every option and tells the owner.
  void RemoveAll();
  int GetCount() const { return static_cast<int>(m_options.size()); }
  // The text of an option; empty outside the list.
  CString GetAt(int index) const;
  const CTKPPropertyGridOption* GetOption(int index) const {
    return index >= 0 && index < GetCount() ? m_options[static_cast<size_t>(index)] : nullptr;
  }
  // -1 when no option has exactly this text.
  int FindConstraint(LPCWSTR text) const;
  int GetCurrent() const { return m_nCurrent; }
  void SetCurrent(int index) { m_nCurrent = index; }
  CTKPPropertyGridItem* GetOwner() const { return m_pOwner; }

  // For the grid's own loops.
  size_t size() const { return m_options.size(); }
  bool empty() const { return m_options.empty(); }
  const CTKPPropertyGridOption& operator[](size_t index) const { return *m_options[index]; }

 private:
  friend class CTKPPropertyGridItem;
  // The item is going away: the list forgets it and releases its options, telling no one.
  void Release();

  std::vector<CTKPPropertyGridOption*> m_options;
  int m_nCurrent = -1;
  CTKPPropertyGridItem* m_pOwner;
};

// What an item list does with an item it lets go: the item is removed, then released.
struct CTKPPropertyGridItemRelease {
  void operator()(CTKPPropertyGridItem* item) const;
};

// Items in order, each held by a reference the list releases: an item's children, or a view's
// categories.
class CTKPPropertyGridItemList : public CCmdTarget {
 public:
  using Holder = std::unique_ptr<CTKPPropertyGridItem, CTKPPropertyGridItemRelease>;
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // None outside 0 .. count - 1.
  CTKPPropertyGridItem* GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
  }
  // Takes the item; at the end for an index outside 0 .. count.
  void InsertAt(int index, CTKPPropertyGridItem* item);
  // Removes and releases every item. The view the items show in holds its rows while they go
  // (emptied first unless they were held already) and builds them again afterwards.
  void RemoveAll();
  ~CTKPPropertyGridItemList() override { RemoveAll(); }

  size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  std::vector<Holder>::const_iterator begin() const { return m_items.begin(); }
  std::vector<Holder>::const_iterator end() const { return m_items.end(); }

 private:
  std::vector<Holder> m_items;
};

// A command link of the pane under the rows; the rectangle is where it was last drawn, the
// point where it was last clicked (screen coordinates).
struct CTKPPropertyGridLink {
  CString m_strCaption;
  int m_nIndex = 0;
  CRect m_rcLink;
  CPoint m_ptClick;
};

class CTKPPropertyGrid;

// The command links of a grid's link pane: the collection owns its links and lets them go
// with itself.
class CTKPPropertyGridLinks : public CCmdTarget {
 public:
  explicit CTKPPropertyGridLinks(CTKPPropertyGrid* owner) : m_pOwner(owner) {}
  CTKPPropertyGridLinks(const CTKPPropertyGridLinks&) = delete;
  CTKPPropertyGridLinks& operator=(const CTKPPropertyGridLinks&) = delete;

  CTKPPropertyGridLink* Add(LPCWSTR caption);
  int GetCount() const { return static_cast<int>(m_links.size()); }
  CTKPPropertyGridLink* GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_links[static_cast<size_t>(index)].get() : nullptr;
  }
  void RemoveAll() { m_links.clear(); }
  CTKPPropertyGrid* GetOwner() const { return m_pOwner; }

 private:
  CTKPPropertyGrid* m_pOwner;
  std::vector<std::unique_ptr<CTKPPropertyGridLink>> m_links;
};

// The record of codes 11 to 13.
struct PropertyGridEditNotify {
  BOOL bCancel = FALSE;
  CString strValue;
  CTKPPropertyGridItem* pItem = nullptr;
};

// Item flags.
enum TKPPropertyGridItemFlags : UINT {
  pgiHasEdit = 1,
  pgiHasExpandButton = 2,  // a "..." button at the right end of the selected row
  pgiHasComboButton = 4,
};

class CTKPPropertyGrid;
class CTKPPropertyGridView;

class CTKPPropertyGridItem : public CCmdTarget {
 public:
  // A caption holding a line feed is the caption, then the description. A bound string gets
  // every value the item takes, and is read back before the item's row is built.
  explicit CTKPPropertyGridItem(LPCWSTR caption, LPCWSTR value = L"", CString* bound = nullptr);
  ~CTKPPropertyGridItem() override;
  CTKPPropertyGridItem(const CTKPPropertyGridItem&) = delete;
  CTKPPropertyGridItem& operator=(const CTKPPropertyGridItem&) = delete;

  // Takes ownership; returns the child. Null for an item that already has an owner, or that is
  // this item or one of its parents.
  CTKPPropertyGridItem* AddChildItem(CTKPPropertyGridItem* item);
  // At `index` among the children; outside 0 .. count, at the end.
  CTKPPropertyGridItem* InsertChildItem(int index, CTKPPropertyGridItem* item);
  // TRUE when `item` is this item's parent, or its parent's, and so on.
  BOOL HasParent(const CTKPPropertyGridItem* item) const;
  // Makes the item's row the selected one (when it has a row).
  void Select();
  BOOL IsSelected() const;
  // The value's cell in the item's row, in the view's client coordinates: from the divider to
  // the row's right end, a pixel inside at the top and bottom, less the in-place button while it
  // shows on the row, and less a style's image (the painter's AdjustValueRect). The in-place edit
  // goes there. Empty while the item has no row.
  virtual CRect GetValueRect();
  // Sets the value without telling the owner.
  virtual void SetValue(LPCWSTR value);
  // A value the user chose or typed: stored, then the owner is told (code 3).
  virtual void OnValueChanged(LPCWSTR value);
  // Draws the value into its cell (`rect`, the cell without the button) and answers TRUE, or
  // answers FALSE to have the grid draw the text; the base draws nothing.
  virtual BOOL OnDrawItemValue(CDC* dc, CRect rect) {
    (void)dc;
    (void)rect;
    return FALSE;
  }
  // Draws one entry of the item's drop-down list; the painter's look unless a derived item
  // draws its own.
  virtual void OnDrawItemConstraint(CDC* dc, const CTKPPropertyGridOption* option, CRect rect, BOOL selected);
  // The room an entry of the list needs: its text, two thumbs wider and 3 pixels taller.
  virtual CSize OnMeasureItemConstraint(CDC* dc, const CTKPPropertyGridOption* option);
  // The row's height: measure->itemHeight comes in as the view's row height and goes out as
  // this row's.
  virtual void OnMeasureItem(MEASUREITEMSTRUCT* measure);
  virtual BOOL IsValueChanged() const { return m_strValue != m_strDefaultValue; }
  // Back to the value the item was made with, telling the owner (code 3).
  virtual void ResetValue() { OnValueChanged(m_strDefaultValue); }
  // What the row shows for the value.
  virtual CString GetViewValue() const;
  // The grid's in-place edit, button and drop-down list; while the item is in no view, spare
  // ones of the process, so that callers need not test for none.
  virtual CTKPPropertyGridInplaceEdit* GetInplaceEdit();
  // The keyboard goes into the in-place edit, its whole text selected, when it edits this item.
  virtual void SetFocusToInplaceControl();
  // Code 11: FALSE when the owner refuses the edit.
  virtual BOOL OnRequestEdit();
  // Code 12: FALSE when the owner refuses the text; it may replace it.
  virtual BOOL OnAfterEdit(CString& text);
  // Code 13.
  virtual void OnCancelEdit();
  // The window style of the in-place edit for this item.
  virtual DWORD GetEditStyle() const;
  // Whether the item has a row; the view sets it as it builds the rows.
  virtual void SetShown(BOOL shown) { m_bShown = shown; }
  // The item's row (GetIndex) changed; nothing here.
  virtual void OnIndexChanged() {}
  // The item's row became the selected one: its button and its edit (read-only for a read-only
  // or constraint-edit item) show over the row, without taking the keyboard.
  virtual void OnSelect();
  // Its row is no longer the selected one: the button hides and an edit of its value ends.
  virtual void OnDeselect();
  // A character typed on the item's selected row: a writable value starts its edit with it.
  // TRUE when the item took the character.
  virtual BOOL OnChar(UINT key);
  // An item with children expands or collapses; a writable value steps to its next option and
  // commits it, or its edit takes the keyboard with the text selected.
  virtual void OnLButtonDblClk();
  // A right click on the row; nothing here (the owner hears code 9 after it).
  virtual void OnRButtonDown() {}
  // The mouse and keys on the item's row, as the view hands them over. A TRUE from
  // OnLButtonDown or OnKeyDown takes them: the view then does nothing of its own (a click
  // selects no row, a key moves no selection).
  // A click at a client point: the base selects the row, toggles the expand box under the point,
  // and presses the button again for a click on the value, so that it lands in the edit the
  // selection has just shown (TRUE).
  virtual BOOL OnLButtonDown(UINT flags, CPoint point);
  // The left button was released over the row; nothing here.
  virtual void OnLButtonUp() {}
  // A key the view does not take itself, on the active row; the base takes none (FALSE).
  virtual BOOL OnKeyDown(UINT key) {
    (void)key;
    return FALSE;
  }
  // Called on a child right after it was added to its parent.
  virtual void OnAdded() {}
  // The in-place button was pressed: code 5, then the drop-down list for an item with choices.
  virtual void OnInplaceButtonDown();
  // As GetInplaceEdit, for the button and the list.
  virtual CTKPPropertyGridInplaceButton* GetInplaceButton();
  virtual CTKPPropertyGridInplaceList* GetInplaceList();
  // Ends an edit of this item in the in-place edit: what was typed is committed (codes 12 and
  // 3), or, after Escape, the edit is cancelled (code 13).
  virtual void OnValidateEdit();
  // Puts text into the in-place edit when it edits this item (SetValue shows the new value there).
  virtual void SetEditText(LPCWSTR text);
  // Right before the item's row is built: a bound string its owner changed becomes the value.
  virtual void OnBeforeInsert();
  // Called after an option was added or all were removed.
  virtual void OnConstraintsChanged() {}
  CString GetValue() const { return m_strValue; }
  CString GetCaption() const { return m_strCaption; }
  void SetReadOnly(BOOL readOnly);
  BOOL GetReadOnly() const { return m_bReadOnly; }
  void SetFlags(UINT flags) { m_nFlags = flags; }
  UINT GetFlags() const { return m_nFlags; }
  // The choices of a drop-down list; with constraint edit on, only they can be chosen. Returns
  // the new option's index.
  int AddConstraint(LPCWSTR text, DWORD_PTR data = 0, int image = -1);
  void RemoveAllConstraints();
  const CTKPPropertyGridOptionList& GetConstraints() const { return m_constraints; }
  CTKPPropertyGridOptionList& GetConstraints() { return m_constraints; }
  // -1 when no option has exactly this text.
  int FindConstraint(LPCWSTR text) const;
  // The option `step` places from the one whose text is `from`, at the ends going round with
  // `wrap` and stopping without; -1 when `from` is none of them.
  int StepConstraint(int step, BOOL wrap, LPCWSTR from) const;
  // The next option after `from` (from the first when `from` is none of them), once round,
  // whose text begins with `key` in either case; -1 when none does.
  int FindConstraintByKey(WCHAR key, LPCWSTR from) const;
  // The option last chosen from the list or by stepping; -1 before any.
  int GetCurrentConstraint() const { return m_constraints.GetCurrent(); }
  // The data of an option; 0 outside the list.
  DWORD_PTR GetConstraintData(int index) const;
  // Orders the options by text (ordinal); each keeps its index.
  void SortConstraints();
  // More than one line makes the value cell wrap and its edit multi-line; the row grows with
  // them in a grid of variable row heights. A custom height (pixels, -1 none) overrides both.
  void SetMultiLinesCount(int lines) { m_nLines = lines < 1 ? 1 : lines; }
  int GetMultiLinesCount() const { return m_nLines; }
  void SetHeight(int height) { m_nHeight = height; }
  // Styles OR-ed into the in-place edit's own (ES_UPPERCASE, ES_NUMBER, ...).
  void SetExtraEditStyle(DWORD style) { m_dwExtraEditStyle = style; }
  int GetHeight() const { return m_nHeight; }
  void SetConstraintEdit(BOOL on) { m_bConstraintEdit = on; }
  // An edit mask for the value (see CTKPMaskedEditBase); the in-place edit applies it only while
  // SetUseMask is on. With the mask the edit shows the password character where input goes.
  void SetMask(LPCWSTR mask, LPCWSTR literal) {
    m_strMask = mask;
    m_strLiteral = literal;
  }
  void SetUseMask(BOOL use) { m_bUseMask = use ? 1 : 0; }
  BOOL GetUseMask() const { return m_bUseMask != 0; }
  BOOL GetConstraintEdit() const { return m_bConstraintEdit; }
  BOOL IsCategory() const { return m_bCategory; }
  // The value the item starts from; a value that differs is drawn bold when the grid highlights
  // changed values.
  void SetDefaultValue(LPCWSTR value) { m_strDefaultValue = value; }
  // A hidden item has no row; a hidden category hides its items in every sort order.
  void SetHidden(BOOL hidden);
  BOOL IsHidden() const { return m_bHidden; }
  void SetDescription(LPCWSTR text) { m_strDescription = text; }
  // A password: the value is shown as one password character for each of its characters, and
  // typed into a password edit that shows the same character.
  void SetPasswordMask(BOOL on) { m_bPassword = on; }
  BOOL IsPasswordMask() const { return m_bPassword; }
  void SetPasswordChar(WCHAR ch) { m_chPassword = ch ? ch : L'*'; }
  WCHAR GetPasswordChar() const { return m_chPassword; }
  // The item's own style for its value or its caption, made on first use with `create`.
  CTKPPropertyGridItemStyle* GetValueStyle(BOOL create) { return Style(m_pValueStyle, create); }
  CTKPPropertyGridItemStyle* GetCaptionStyle(BOOL create) { return Style(m_pCaptionStyle, create); }
  CTKPPropertyGridItemStyle* FindStyle(BOOL valueSide) const {
    return valueSide ? m_pValueStyle.get() : m_pCaptionStyle.get();
  }
  CString GetDescription() const { return m_strDescription; }
  void Expand();
  void Collapse();
  BOOL IsExpanded() const { return m_bExpanded; }
  CTKPPropertyGridItem* GetParentItem() const { return m_pParent; }
  const CTKPPropertyGridItemList& GetChilds() const { return m_children; }
  // Removing all of them (RemoveAll) removes their rows from the view.
  CTKPPropertyGridItemList& GetChilds() { return m_children; }
  int GetIndent() const;
  BOOL IsShown() const { return m_bShown; }
  // The item's row; -1 while it has none.
  int GetIndex() const { return m_nIndex; }

 protected:
  friend class CTKPPropertyGridView;
  friend class CTKPPropertyGridInplaceList;
  friend class CTKPPropertyGridInplaceEdit;
  friend class CTKPPropertyGridInplaceButton;
  friend class CTKPPropertyGridItemList;
  friend struct CTKPPropertyGridItemRelease;
  // The item leaves its view: the view forgets it as its active item, the in-place controls it
  // holds are hidden (its list closed), its children are removed, its options and styles go.
  void Remove();

  BOOL m_bConstraintEdit = FALSE;
  int m_nIndex = -1;
  // The level (GetIndent) follows from the parents.
  UINT m_nFlags = pgiHasEdit;
  BOOL m_bReadOnly = FALSE;
  BOOL m_bShown = FALSE;
  BOOL m_bCategory = FALSE;
  BOOL m_bExpanded = FALSE;
  CString m_strValue;
  CString m_strDefaultValue;
  CString m_strCaption;
  CString m_strDescription;
  CTKPPropertyGridItem* m_pParent = nullptr;
  CTKPPropertyGridView* m_pView = nullptr;
  CTKPPropertyGridItemList m_children;
  CTKPPropertyGridOptionList m_constraints{this};
  std::unique_ptr<CTKPPropertyGridItemStyle> m_pValueStyle, m_pCaptionStyle;
  CString* m_pBound = nullptr;
  CString m_strMask, m_strLiteral;
  WCHAR m_chPassword = L'*';
  BYTE m_bUseMask = FALSE;  // the in-place edit applies the mask and literal
  BOOL m_bPassword = FALSE;
  BOOL m_bHidden = FALSE;
  int m_nHeight = -1;
  int m_nLines = 1;
  DWORD m_dwExtraEditStyle = 0;

 private:
  // The side's style, made on request with the grid's painter as its painter.
  CTKPPropertyGridItemStyle* Style(std::unique_ptr<CTKPPropertyGridItemStyle>& style, BOOL create);
};

// The in-place edit box: Enter commits, Escape cancels, leaving it commits. On an item with
// options, Up and Down step through them and a double click goes round them; with constraint
// edit the box is read-only and a typed letter picks the next option beginning with it.
class CTKPPropertyGridInplaceEdit : public CTKPMaskedEditBase {
 public:
  using CTKPMaskedEditBase::Create;
  CTKPPropertyGridView* m_pView = nullptr;
  // The item being edited; null while the edit is hidden.
  CTKPPropertyGridItem* GetItem() const;
  // The text the edit shows when it is created (and keeps when Escape ends it).
  virtual void SetValue(LPCWSTR text) { m_strValue = text; }
  // Hides the window; HideWindow also lets the view, the item and the text go.
  virtual void Hide();
  // Shows the edit over rect (the item's value cell) with the item's edit style (made again when
  // that changed), password character, value font, 3-pixel margins and mask.
  virtual BOOL Create(CTKPPropertyGridItem* item, const CRect& rect);
  virtual void HideWindow();
  // Puts the option `step` places from the text into the edit (see StepConstraint) and makes it
  // the item's current one; FALSE when the item has no options or the text is none of them.
  virtual BOOL SelectConstraint(int step, BOOL wrap);
  // Keys typed into the edit are the edit's: the program's accelerators never see them.
  BOOL PreTranslateMessage(MSG* msg) override;
  // Escape was pressed since the edit was shown: ending it cancels.
  BOOL m_bCancelled = FALSE;
  // Fully shown: only then are changes of its text passed on to the owner (code 4).
  BOOL m_bReady = FALSE;
  // The edit had the keyboard since it was shown: only then is its text committed.
  BOOL m_bGotFocus = FALSE;
  // The edit's own notifications, as its parent passes them back: taking the keyboard asks the
  // owner (code 11), losing it ends the edit of the item.
  void OnSetFocusNotify();
  void OnKillFocusNotify();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class CTKPPropertyGridItem;
  CTKPPropertyGridItem* m_pItem = nullptr;
  CString m_strValue;
  DWORD m_dwStyle = 0;          // the style the window was made with
  BOOL m_bRecreate = FALSE;     // the layout direction changed: the window is made again
};

// The "..." or drop-down button at the right end of the selected row: a static control that
// keeps its own pressed and hot states, drawn by the painter.
class CTKPPropertyGridInplaceButton : public CStatic {
 public:
  using CStatic::Create;
  BOOL m_bPressed = FALSE;
  BOOL m_bHot = FALSE;  // the mouse is over it
  CTKPPropertyGridView* m_pView = nullptr;
  CTKPPropertyGridItem* m_pItem = nullptr;
  virtual void Hide();
  // Shows the button at the right end of row (the view's client coordinates): SM_CXHTHUMB wide,
  // from one pixel above the row to its bottom.
  virtual BOOL Create(CTKPPropertyGridItem* item, const CRect& row);
  // Hides it and lets its states, the view and the item go.
  virtual void HideWindow();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Hot follows the mouse; a change repaints, and on entering it asks to hear the leave.
  void TrackHot(CPoint point);
};

// The drop-down list of an item's options, opened under its row as a popup owned by the view.
// While it is open a mouse hook of the thread closes it when the user clicks anywhere else; at
// most one is open in the process.
class CTKPPropertyGridInplaceList : public CListBox {
 public:
  ~CTKPPropertyGridInplaceList() override;
  // Opens the list of item's options under row (the view's client coordinates), selecting the
  // option equal to the item's value, and takes the focus.
  virtual BOOL Create(CTKPPropertyGridItem* item, CRect row);
  // Closes the list without telling anyone (its item is going away).
  virtual void Destroy();
  // Closes the list, keeping the value (code 13).
  virtual void Cancel();
  // Takes the selected option as the value (codes 12 and 3), then closes the list.
  virtual void Apply();
  // The item whose options show; null once applied or cancelled.
  CTKPPropertyGridItem* GetItem() const { return m_pItem; }
  // Remembers the open list and hooks the mouse of this thread for it; null unhooks.
  static void SetHookedList(CTKPPropertyGridInplaceList* list);
  static BOOL IsListDropped();
  // The hook: a click outside the open list gives the focus back to its owner, which closes it,
  // and is swallowed.
  static LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The view, where the focus goes back when the list closes.
  CWnd* FocusTarget() const;

  CTKPPropertyGridItem* m_pItem = nullptr;
  CTKPPropertyGridView* m_pView = nullptr;
  bool m_bDestroying = false;
  // Opened by a press of the left button: its release is part of that click, not one outside.
  bool m_bSkipRelease = false;
};

// The popup that shows in full a caption or value cut by its cell.
class CTKPPropertyGridTipWnd : public CWnd {
 public:
  BOOL Show(CWnd* view, const CString& text, const CRect& screenBox, CFont* font);
  void Hide();
  CString GetText() const { return m_strText; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CString m_strText;
  CFont* m_pFont = nullptr;
};

// An owner-drawn list box with one row per visible category or item (the row's item data is
// the item); starts the in-place editing of the value under a click.
class CTKPPropertyGridView : public CListBox {
 public:
  CTKPPropertyGridView() = default;
  ~CTKPPropertyGridView() override;

  // A category at the end, or at `index` (outside 0 .. count, at the end); a category made by the
  // caller is taken over, otherwise one is made with the caption. The rows go back to the
  // categorized order. A category already in the view stays where it is; an item that belongs to
  // another item is refused (null).
  CTKPPropertyGridItem* AddCategory(LPCWSTR caption, CTKPPropertyGridItem* category = nullptr);
  CTKPPropertyGridItem* InsertCategory(int index, LPCWSTR caption, CTKPPropertyGridItem* category = nullptr);
  // Rebuilds the list of visible rows from the categories and their expanded state.
  void Refresh();
  // Gives each row's item its row index, telling those whose index changed (OnIndexChanged).
  void RefreshIndexes();
  // The item's row at `row` (outside 0 .. count, at the end), followed by the rows of its
  // expanded descendants; returns the rows inserted: none while the update lock is held,
  // without a window or for a hidden item.
  int InsertItem(CTKPPropertyGridItem* item, int row);
  // The rows of item's children (and their expanded descendants) right after `row`.
  int InsertChildren(CTKPPropertyGridItem* item, int row);
  // Deletes the rows after item's that belong to its descendants.
  void RemoveChildRows(CTKPPropertyGridItem* item);
  // Ends the selected row's edit and empties the rows; the items keep their states.
  void ResetContent();
  // While the update lock is held (any count above 0) rows are not built and a new sort order
  // is only stored; releasing the last lock builds them.
  void LockUpdate() { ++m_nLockUpdate; }
  void UnlockUpdate();
  BOOL IsUpdateLocked() const { return m_nLockUpdate > 0; }
  // The divider as a share of the width (the default, 10 % to 85 %) or at a pixel position (from
  // 1 to the width); switching keeps where it stands.
  void SetProportionalDivider(BOOL proportional);
  BOOL IsProportionalDivider() const { return m_bProportionalDivider; }
  // 0 categorized, 1 alphabetical by caption (no category rows), 2 unsorted (no category rows).
  // The rows are built again when the order changes or with force (which keeps the top row's
  // item at the top); with redraw the view does not paint until they are all in.
  void SetPropertySort(int order, BOOL force = FALSE, BOOL redraw = TRUE);
  int GetPropertySort() const { return m_nSort; }
  // The divider between captions and values: see SetProportionalDivider.
  void SetDividerPos(int x);
  BOOL HitTestDivider(int x) const;
  CTKPPropertyGridItem* GetItem(int row) const;
  int GetRowHeight() const { return m_nRowHeight; }
  // The height of a row: the item's own in a grid of variable row heights.
  int GetRowHeight(int row) const;
  // The top of a row in client coordinates (negative above the first row shown).
  int GetRowTop(int row) const;
  int GetDividerPos() const;
  CTKPPropertyGridItem* GetSelectedItem() const { return GetSafeHwnd() ? GetItem(GetCurSel()) : nullptr; }
  // The item under a client point; null outside every row.
  CTKPPropertyGridItem* ItemFromPoint(CPoint point) const { return GetItem(HitTestRow(point)); }
  // The row showing item; -1 when it shows in none.
  int RowOf(const CTKPPropertyGridItem* item) const;
  // Selects a row (none outside the rows) as a click would: the items hear of it.
  void SetCurSel(int row);
  // The selected row's item takes the active place: the one before leaves it (its edit ends).
  void OnSelectionChanged();
  void DrawItem(LPDRAWITEMSTRUCT draw) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
  // Rows keep the order they are inserted in.
  int CompareItem(LPCOMPAREITEMSTRUCT) override { return 0; }
  // The value cell of a row's item (its GetValueRect); empty for a row without an item.
  CRect GetValueRect(int row) const;
  int HitTestRow(CPoint point) const;
  // Selects a row and moves the keyboard into its item's in-place edit (the owner hears code
  // 11 and may refuse); TRUE when the edit holds the keyboard.
  BOOL EditItem(int row);
  // The drop-down list (owner-drawn, so its options show their images).
  CTKPPropertyGridInplaceList& GetInplaceList() { return m_list; }
  CTKPPropertyGridInplaceEdit& GetInplaceEdit() { return m_edit; }
  // Ends what the in-place controls are doing for an item: an open list is applied or
  // cancelled, the edit committed (when it had the keyboard) or cancelled.
  void EndEdit(BOOL commit);
  // The open list, else the edit while it shows an item's value; null when neither does.
  CWnd* GetInplaceControl();
  // The item whose value the open list or the shown edit holds; null when none does.
  CTKPPropertyGridItem* GetEditedItem() const;
  // The in-place button when it shows on a row; null otherwise.
  CTKPPropertyGridInplaceButton* GetInplaceButton();
  // The item whose in-place controls show; null when none.
  CTKPPropertyGridItem* GetActiveItem() const { return m_pActiveItem; }
  CTKPPropertyGridTipWnd& GetTip() { return m_tip; }
  CTKPPropertyGrid* GetGrid() const;
  // The grid's notification to its owner (0 without a grid), and the grid's images.
  LRESULT SendNotifyMessage(WPARAM code, LPARAM param);
  CTKPImageManager* GetImageManager() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The list box paints its rows off screen over the view's background.
  void Paint(HDC target);
  LRESULT OnReflectDrawItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnReflectMeasureItem(WPARAM wParam, LPARAM lParam);
  void OnReflectSelChange();
  DECLARE_MESSAGE_MAP()
  // A press, double click or right click at a client point: the view takes the focus and hands
  // the click to the row's item (see CTKPPropertyGridItem::OnLButtonDown).
  void OnClick(UINT message, UINT flags, CPoint point);
  // Whether x (client) lies on the item's expand box.
  BOOL HitTestExpandBox(const CTKPPropertyGridItem* item, int x) const;
  void DrawListOption(const DRAWITEMSTRUCT& draw);

 private:
  // Empties the list box and sets its font and row height (a space of the normal font + 4).
  void EmptyRows();
  void AddVisible(CTKPPropertyGridItem* item);
  // Inserts the rows of item and its expanded descendants at `row`; the rows inserted.
  int InsertRows(CTKPPropertyGridItem* item, int row);
  // Every item of the categories' trees, parents before their children.
  void ForEachItem(const std::function<void(CTKPPropertyGridItem*)>& visit) const;
  // TRUE when the key was taken; otherwise the list box moves the selection.
  BOOL OnKeyDown(UINT key);
  void UpdateTip(CPoint point);
  void HideTip(bool forget);
  // Default handling that scrolls: the view and the in-place controls are painted again.
  LRESULT ScrollDefault(UINT message, WPARAM wParam, LPARAM lParam, BOOL repaint);

  CTKPPropertyGridItemList m_categories;
  CTKPPropertyGridItem* m_pActiveItem = nullptr;  // the item whose controls show
  int m_nRowHeight = 18;
  int m_nSort = 0;
  double m_dDivider = 0.5;
  BOOL m_bProportionalDivider = TRUE;
  int m_nLockUpdate = 0;
  bool m_bDragging = false;
  CTKPPropertyGridInplaceEdit m_edit;
  CTKPPropertyGridInplaceList m_list;
  CTKPPropertyGridInplaceButton m_button;
  CTKPPropertyGridTipWnd m_tip;
  CRect m_rectTipArea;  // the cell whose tip shows, in client coordinates
  CString m_strTip;     // the text last shown; the same cell shows none again until it changes
  bool m_bInTipCheck = false;
  CBrush m_brEdit;            // the edit's background, in the value cell's colour
  COLORREF m_clrEditBrush = 0;
  friend class CTKPPropertyGrid;
  friend class CTKPPropertyGridItem;
  friend class CTKPPropertyGridInplaceButton;
  friend class CTKPPropertyGridInplaceList;
  friend class CTKPPropertyGridInplaceEdit;
  friend class CTKPPropertyGridItemList;
};

class CTKPPropertyGrid : public CWnd {
 public:
  CTKPPropertyGrid();
  ~CTKPPropertyGrid() override;

  virtual BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD listStyle = 0);
  // A grid that shows its rows in a view of its own kind makes it here; the grid owns it.
  virtual CTKPPropertyGridView* CreateGridView();
  // The view, made by CreateGridView on first use.
  CTKPPropertyGridView* GetGridView();
  CTKPPropertyGridItem* GetSelectedItem() const { return m_pView ? m_pView->GetSelectedItem() : nullptr; }
  // The images of options and item styles; the process-wide manager when the grid has none.
  CTKPImageManager* GetImageManager() const;
  // The command links of the pane under the rows (above the help pane). Adding the first one
  // shows the pane.
  CTKPPropertyGridLink* AddLink(LPCWSTR caption);
  void RemoveAllLinks();
  int GetLinkCount() const { return m_pLinks->GetCount(); }
  CTKPPropertyGridLinks* GetLinks() const { return m_pLinks.get(); }
  CTKPPropertyGridLink* GetLink(int index) const;
  int GetLinkHeight() const { return m_nLinkHeight; }
  CRect GetLinkRect() const;
  // -1 when no link has the keyboard.
  int GetFocusedLink() const { return m_nFocusedLink; }
  // Gives a link the keyboard; the grid keeps the focus for it.
  void FocusLink(int index);
  // Tells the owner (code 10) that a link was chosen; (x, y) in client coordinates.
  virtual void OnLinkClick(int index, int x, int y);
  // Tab from a value also visits the next row.
  void SetTabThroughRows(BOOL on) { m_bTabThroughRows = on; }
  BOOL IsTabThroughRows() const { return m_bTabThroughRows; }
  // Tab went past the selected row's controls: the next row, the links or the next control.
  void TabOnFromRows();
  // The next control of the parent's tab order, or the rows when there is none.
  void TabOutOfGrid();
  // Tab (forward) or Shift+Tab from a stop of the grid: -2 the previous control of the dialog,
  // 0 the rows, 1 a value's edit, 2 its button, 4 the links, 5 the next control; item is the
  // row the keyboard comes from (the selected one when null).
  virtual void OnNavigate(int from, BOOL forward, CTKPPropertyGridItem* item);
  // The row of sort commands above the rows.
  void ShowToolBar(BOOL show);
  BOOL IsToolBarVisible() const { return m_bToolBarVisible; }
  CToolBarCtrl& GetToolBar() { return m_wndToolBar; }
  // The view changed its order: the toolbar follows and the owner hears code 1.
  virtual void OnSortChanged();
  void UpdateToolbarButtons();
  // The tooltip of a sort button; empty for any other id.
  static CString GetToolTipText(UINT id);
  // Every custom colour of the default style back to the system's, and redrawn.
  void RefreshColors();
  // The pane under the rows with the selected item's caption and description (58 pixels).
  void ShowHelp(BOOL show);
  BOOL IsHelpVisible() const { return m_bHelpVisible; }
  CRect GetHelpRect() const;
  int GetHelpHeight() const { return m_nHelpHeight; }
  // 1 on the 3-pixel splitter above the help pane, 2 on the one above the links, the link's
  // index + 3 on a link, -1 elsewhere.
  virtual int HitTest(CPoint point) const;
  // 1 or 2 while that splitter is dragged, and where its bar stands (client coordinates).
  int GetDraggedSplitter() const { return m_nDragSplitter; }
  CRect GetTrackRect() const { return m_rcTrack; }
  // Inverts the tracking bar in dc with the button face; twice leaves dc as it was.
  void DrawTrackSplitter(CDC* dc) const;
  // The help pane shows the new item, and the owner hears of it (code 2).
  virtual void OnSelectionChanged(CTKPPropertyGridItem* item);
  // Lays the panes out in a client area of cx by cy: the toolbar row, the rows, then the links
  // and the help pane, each under a 3-pixel splitter.
  virtual void Reposition(int cx, int cy);
  CTKPPropertyGridPainter* GetPainter() { return &m_painter; }
  void HighlightChangedItems(BOOL highlight) {
    m_bHighlightChanged = highlight;
    if (m_pView && m_pView->GetSafeHwnd()) m_pView->Invalidate(FALSE);
  }
  BOOL IsHighlightChangedItems() const { return m_bHighlightChanged; }
  // Rows take the heights their items ask for (multi-line items, custom heights).
  void SetVariableItemsHeight(BOOL variable);
  BOOL IsVariableItemsHeight() const { return m_bVariableHeight; }
  // Ends an edit in progress and redraws the rows from the items.
  void RefreshView();
  virtual LRESULT SendNotifyMessage(WPARAM code, LPARAM param);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The view's list box, with fixed or variable rows as the grid has them.
  BOOL CreateViewWindow(DWORD listStyle);
  void Layout();
  void PaintHelp(CDC& dc);
  void OnLinkKey(UINT key);
  void BeginSplitterDrag(int splitter, int y);
  void TrackSplitter(int y);
  void EndSplitterDrag(BOOL commit);
  void InvertTrackBar();
  // The control after (or before) the grid in its parent's tab order; null when there is none.
  HWND GetNextTabWindow(BOOL previous) const;

  CTKPPropertyGridView& View() { return *GetGridView(); }

  std::unique_ptr<CTKPPropertyGridView> m_pView;
  CTKPPropertyGridPainter m_painter{this};
  BOOL m_bVariableHeight = FALSE;
  BOOL m_bHelpVisible = TRUE;
  BOOL m_bHighlightChanged = FALSE;
  int m_nHelpHeight = 58;
  int m_nLinkHeight = 25;
  int m_nDragSplitter = 0;  // the splitter being dragged: 1 the help pane's, 2 the links'
  int m_nDragLimit = 0;      // the client bottom, or the top of the help pane for the links'
  DWORD m_dwDragClipStyles = 0;
  CRect m_rcTrack;  // the inverted bar while a splitter is dragged; empty otherwise
  int m_nFocusedLink = -1;
  BOOL m_bInternalFocus = FALSE;
  BOOL m_bToolBarVisible = FALSE;
  BOOL m_bTabThroughRows = FALSE;
  CToolBarCtrl m_wndToolBar;
  std::unique_ptr<CTKPPropertyGridLinks> m_pLinks;
  std::unique_ptr<CTKPImageManager> m_pImageManager;
  HCURSOR m_hSplitterCursor = nullptr;  // over the pane splitters: the toolkit's split cursor
  HCURSOR m_hHandCursor = nullptr;      // over a command link
};
