// The item list of the folder step: a static that carries a cell grid with one row per item
// of the selected folder (sender, subject, date, the hidden item id, attachments), the row's
// kind shown by its image, its background and its height, unread items in bold. A click, a
// right click or a key release on a row tells the step which item to preview.
#pragma once
#include "classlib/Afx.h"

#include <string>

#include "WizardIds.h"
#include "engine/EngineProtocol.h"
#include "gridctrl/CellGridCtrl.h"

// Item kinds: the row's image in the frame's 16x16 list.
enum ItemKind : int {
  ITEM_KIND_MESSAGE = 2,
  ITEM_KIND_APPOINTMENT = 3,
  ITEM_KIND_CONTACT = 4,
  ITEM_KIND_TASK = 5,
  ITEM_KIND_DOCUMENT = 11,
};

// The kind of an item from its message class ("GW.MESSAGE.APPOINTMENT", ...).
int ItemKindOfClass(const CString& messageClass);

class CItemListHost : public CStatic {
 public:
  enum Column { COL_FROM = 0, COL_SUBJECT = 1, COL_DATE = 2, COL_ITEM_ID = 3, COL_ATTACHMENT = 4 };
  static const UINT kGridId = 100;
  static const int kAttachmentImage = 16;
  static const COLORREF kOuterColour = RGB(255, 255, 230);
  static const COLORREF kHeaderColour = RGB(198, 226, 255);

  CItemListHost() = default;

  // Empties the grid and sets up the header row again.
  void Clear();
  // Appends a row: column 0 gets the text and the kind's image; the kind gives the row's
  // background and height.
  void AddRow(const CString& text, int kind, BOOL regularFont);
  // Sets a cell of the last row; a non-empty attachment cell gets the attachment image.
  void SetLastRowCell(int column, const CString& text, BOOL regularFont);
  int GetItemCount() const;
  // Shows the rows added since the list last painted (the list repaints a few times a second
  // while rows arrive, and at once when asked here).
  void FlushRows();
  CString GetCellText(int row, int column);
  // The kind of a row (its column-0 image); -1 outside the rows or without columns.
  int GetRowKind(int row);

  // The rows of the engine's records, as the step receives them.
  void AddItemSummary(const CItemSummaryRecord& record);
  void AddContactText(const CContactTextRecord& record);

  // The row's background for a kind; CLR_DEFAULT for the grid's own.
  static COLORREF RowColourOfKind(int kind);

  BOOL PreTranslateMessage(MSG* msg) override;

  int m_nCurrentRow = 0;
  CCellGridCtrl m_grid;
  BYTE m_bReady = 1;

 private:
  // After a sort (by the operator's header click, or again for rows that came after it) the
  // current item is found and selected again wherever it went.
  void KeepCurrentItemAfterSort();
  void ResortAndKeepCurrentItem();

  bool m_bRedrawDeferred = false;
  UINT m_redrawEveryMs = 100;
  // The item id of the row last clicked or reached by keyboard ("" for none): the row number
  // changes when the list sorts, the item does not.
  std::wstring m_strCurrentItemId;
  int m_nSeenSortColumn = -1;
  BOOL m_bSeenSortAscending = TRUE;

 protected:
  void SetupGrid();
  void SetCell(int row, int column, const CString& text, int image, BOOL regularFont);
  // The step the host belongs to: host, splitter, splitter, step (or the highest window there is).
  CWnd* GetPage() const;
  void OnGridRowNotify(NMHDR* header, LRESULT* result);

  void DeferRedraw();
  void OnTimer(UINT_PTR id);
  LRESULT OnSortChecked(WPARAM, LPARAM);
  int OnCreate(LPCREATESTRUCTW create);
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
