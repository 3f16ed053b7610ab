// The tree of the mailbox's folders on the folder step: built one engine path at a time under
// the root "GroupWise Mailbox", each folder with its item count, ticked for migration (a tick
// on a folder can be spread to its sub-folders), and telling the step which folder the
// operator selected. The tree is a pane of a splitter whose parent is the step: the step is
// the tree's grandparent, and the one its notifications go to.
#pragma once
#include "classlib/Afx.h"
#include "classlib/AfxColl.h"

#include "WizardIds.h"

// The context menu of a folder, and its single command.
constexpr UINT IDR_FOLDER_TREE_MENU = 243;

class CFolderTreeCtrl : public CTreeCtrl {
 public:
  static const wchar_t kRootText[];    // "GroupWise Mailbox"
  static const wchar_t kRootPrefix[];  // "GroupWise Mailbox\"

  CFolderTreeCtrl() = default;

  // Adds the folders of one engine path ("Mailbox\Inbox\"); every new component gets the
  // image and the item count. Returns the last item (the root for a path without "\").
  HTREEITEM InsertFolderPath(const CString& path, int image, int itemCount);
  // The engine path of an item; empty for the root.
  CString GetItemPath(HTREEITEM item) const;
  // Appends the engine paths of the ticked folders, in display order (the root never).
  void CollectCheckedFolders(CStringArray& paths) const;
  // Whether the selected folder or its parent is "Contacts" or "All AddressBook Contacts": an
  // address book, which the step shows without the preview.
  bool IsAddressBookSelected() const;
  // Ticks or unticks every descendant of the item (not the item itself).
  void SetChildrenCheck(HTREEITEM item, BOOL checked);

  // Draws the tree as it shows on screen (WM_PAINT and WM_PRINTCLIENT use it).
  void PaintTree(CDC* dc, const CRect& clip);

  BOOL PreTranslateMessage(MSG* msg) override;

  HTREEITEM m_hContextItem = nullptr;
  BYTE m_bReady = 1;

 private:
  bool m_bCheckBoxesAfterCreation = false;

 protected:
  HTREEITEM FindOrInsertChild(const CString& text, HTREEITEM parent, int image, int itemCount);
  // Where the notifications go: the step (the tree's grandparent), else the parent.
  CWnd* GetPage() const;
  void SendFolderSelected(const CString& path);
  void RepaintPanes();

  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  int OnCreate(LPCREATESTRUCTW create);
  void OnPaint();
  LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnKeyUp(UINT ch, UINT repeat, UINT flags);
  void OnContextMenu(CWnd* wnd, CPoint point);
  void OnUnselectChildFolders();
  void OnRightClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};
