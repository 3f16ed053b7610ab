// The connection step's batch list: one group per mailbox of the batch file, headed by its
// connection summary, holding the mailbox's row (its status) and, once the mailbox is opened,
// one ticked row per folder. It lists a mailbox's folders through an engine of its own. Rows
// and opened mailboxes are keyed by the record's number, never by matching texts, so mailbox 1
// is never taken for mailbox 11. The arrangement of its columns is kept in the registry under
// "ReportGrid".
#pragma once
#include "classlib/Afx.h"
#include "officeui/grid/DARAGridCtrl.h"

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "EngineLink.h"
#include "EngineRecords.h"

class CBatchRecord;

class CReportGrid : public CDARAGridCtrl {
 public:
  CReportGrid();
  ~CReportGrid() override;

  enum {
    kCheckColumn = 0,
    kSummaryColumn = 1,
    kImageColumn = 2,
    kPathColumn = 3,
    kFirstRecordColumn = 4,  // record strings 0 to 18 follow
    kFolderNameColumn = 23,
    kFolderKindColumn = 24,
    kColumnCount = 25
  };

  // The cell images of bitmap 241: none on a mailbox's own row, a folder's by its kind.
  static constexpr int kMailboxImage = -1;
  static int ImageOfFolderKind(int kind);
  // The first 'iconCount' of the 16x16 folder icons (139 and on, at most 12) in their image
  // order, then the pictures of bitmap 135: the grid's headers and the main frame's folder
  // images share them, so a folder kind picks the same picture in both.
  static BOOL LoadFolderImages(CImageList& list, size_t iconCount);

  // Removes every row; the mailbox numbering starts again.
  void Clear();
  // The number of the next mailbox row: 1, 2, ... in file order.
  int NextRowNumber() { return ++m_nRowNumber; }
  // Adds record 'number' (1-based, in file order) as its mailbox's row, under its summary.
  void AddBatchRecordRow(int number, const CBatchRecord& record, const std::wstring& status, int image);
  // Sorts the rows into their groups and lays them out.
  void FinishLoading();
  // The status text of a mailbox's row ("" when there is no such row).
  std::wstring MailboxStatus(int number) const;
  void SetMailboxStatus(int number, const std::wstring& status);
  // Adds folder 'index' (1-based, in the order listed) of a mailbox, ticked, directly under its
  // group's caption: above the rows the mailbox had.
  void AddFolderRow(int number, int index, const std::wstring& path, const std::wstring& name, int kind, int image);
  // Removes a mailbox's folder rows (its listing failed or was stopped).
  void RemoveFolderRows(int number);
  // The mailbox whose folders are being listed from now on: its own row takes the first folder.
  void SetCurrentMailbox(int number);
  int CurrentMailbox() const { return m_nCurrentMailbox; }
  // Opens a mailbox: it becomes the current one and counts as opened; its rows start afresh.
  // The list is disabled until the listing ends (SetEnumerating(false)).
  void OpenMailbox(int number);
  // Starts the list's engine on the current mailbox's folders, watched by timer 3 while they
  // arrive. False when the engine cannot be reached: the mailbox is forgotten and its row says so.
  bool StartEnumeration(const pipeline::CEngineLoginParams& params);
  // Kills timer 3 and shuts the list's engine down.
  void StopEnumeration();
  // The current mailbox no longer counts as opened (its login failed): it may be opened again.
  void ForgetCurrentMailbox();
  // Whether a mailbox was opened, by its number or by its whole connection summary (any case).
  bool IsMailboxOpened(int number) const;
  bool IsMailboxOpened(const std::wstring& summary) const;
  // Some mailbox was opened (even with every box cleared) or some folder row is ticked.
  bool HasChosenFolders() const;
  // The ticked folders of the opened mailbox with this whole summary, in the order listed;
  // nothing for a mailbox that was not opened.
  void CopySelectionToFolderRecords(const std::wstring& summary, std::list<CFolderRecord>& folderRecords,
                                    std::vector<std::wstring>& folderPaths) const;
  // The folders of a mailbox as the engine reported them (each once).
  const std::vector<CFolderRecord>& FoldersOf(int number) const;
  pipeline::CGroupWiseEngineLink& EngineLink() { return m_engineLink; }
  const pipeline::CGroupWiseEngineLink& EngineLink() const { return m_engineLink; }
  // A folder of the current mailbox as the engine reports it: kept (a folder reported twice
  // is kept once) and shown as below.
  void OnFolderRecord(const CFolderRecord& record);
  // A folder of the current mailbox as the engine reports it: the first takes over the
  // mailbox's row, each later one gets a ticked row of its own, in the order reported.
  void OnFolderRecord(const std::wstring& path, const std::wstring& name, int kind);
  // The current mailbox's row: the kind's image (kind -1 keeps it), a ticked box when asked,
  // the text, the folder's name and kind.
  void UpdateMailboxRow(const std::wstring& text, const std::wstring& name, int kind, bool addCheckBox);
  // A mailbox's row as it was before listing: the mailbox's picture and this status, no box, no folder.
  void ResetMailboxRow(int number, const std::wstring& status);
  // While set, a mailbox's folders are being listed (the frame's menu commands wait for it).
  // Clearing it ends the listing: the list is enabled again.
  bool IsEnumerating() const { return m_bEnumerating; }
  void SetEnumerating(bool enumerating);
  // Whether a folder row is there and ticked.
  bool IsFolderChecked(int number, int index) const;
  int FolderRowCount(int number) const;
  // The mailbox shown by a row: its own number for mailbox, folder and group rows; 0 for none.
  int MailboxOfRow(const CDARAGridRow* row) const;
  // The group row of a mailbox (null when it has none).
  CDARAGridRow* GroupRowOf(int number) const;

  // Asked to list a mailbox's folders: the operator opened its group (a click or the keys on an
  // expanded group row) or double-clicked its row.
  std::function<void(int)> m_onOpenMailbox;
  // Called at each tick of timer 3 while a mailbox's folders are listed: the owner ends the
  // listing when the engine has gone or the operator asked to stop.
  std::function<void()> m_onWatchEnumeration;
  static constexpr UINT_PTR kWatchTimer = 3;

  // The registry name of the columns' arrangement.
  static const wchar_t kStateName[];

  // Grouping by mailbox: the record number orders the groups, the summary heads them.
  int GetRowSortNumber(const CDARAGridRow* row, int column) const override;
  CString GetRowGroupText(int number, int column) const override;
  // The list is grouped by mailbox only, and its columns are never dragged away.
  BOOL CanGroupByColumn(int) override { return FALSE; }
  BOOL CanRemoveColumnByDrag(int) override { return FALSE; }
  // The owner hears of no cell changes.
  void OnItemChanged(CDARAGridItem*, int, int) override {}

 protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateImageLists();
  void InsertColumns();
  CDARAGridRow* NewRow(int number, DWORD_PTR data);
  // The row of mailbox 'number' (index 0) or of its folder 'index'.
  CDARAGridRow* FindRow(int number, int index) const;
  // The row that shows folder 'index' (1-based): the first folder is in the mailbox's own row.
  CDARAGridRow* FolderRow(int number, int index) const;
  static bool HasCheckBox(const CDARAGridRow* row);
  // Opens the mailbox of the current row when it is an expanded group row.
  void OpenCurrentGroup();
  // What a row shows: its mailbox's number and, for a folder row, the folder's index (1-based).
  struct CRowKey {
    int number, index;
  };
  DWORD_PTR NewRowKey(int number, int index);
  CRowKey RowKey(const CDARAGridRow* row) const;
  std::vector<CRowKey> m_rowKeys;

  // Per record number: the summary its group shows and the record strings its rows carry.
  struct CMailbox {
    std::wstring summary;
    std::wstring fields[19];
  };
  std::vector<CMailbox> m_mailboxes;
  // Per record number: whether it was opened, and the folders the engine reported for it.
  std::vector<bool> m_opened;
  std::vector<std::vector<CFolderRecord>> m_folders;
  pipeline::CGroupWiseEngineLink m_engineLink;
  int m_nRowNumber = 0;
  int m_nCurrentMailbox = 0;
  bool m_bFirstFolderPending = false;
  int m_nFoldersOfCurrent = 0;
  bool m_bEnumerating = false;
  // Icons 139 and on for the headers; the 12-pixel strip of bitmap 241 for the cells.
  CImageList m_headerIcons;
  CImageList m_cellImages;
};
