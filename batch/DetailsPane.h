// The left-hand pane: the record of the row last clicked, as a property grid under a caption
// bar, with only the items its mode uses writable; "Save" writes the values back into that row.
#pragma once
#include "classlib/Afx.h"
#include "classlib/View.h"
#include "cmdbars/additions/PropertyGrid.h"
#include "cmdbars/common/Button.h"
#include "cmdbars/common/Caption.h"
#include "BatchMigrationFile.h"

class CRecordListCtrl;

class CMorvaFileReport : public CView {
  DECLARE_DYNCREATE(CMorvaFileReport)
 public:
  CMorvaFileReport();
  ~CMorvaFileReport() override;

  void SetRecordList(CRecordListCtrl* list) { m_pRecordList = list; }
  CTKPPropertyGrid& GetGrid() { return m_wndGrid; }
  CTKPPropertyGridItem* GetItem(int column) const { return m_items[column]; }
  // The row of the record shown now; -1 when none is (or it was removed).
  int GetShownRow() const;
  void OnDraw(CDC* dc) override;

  // Items each mode leaves read-only; for a mode that is none of the four, none.
  static void ReadOnlyColumnsForMode(const CString& mode, bool readOnly[8]);

 protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnShowRecord(WPARAM row, LPARAM shown);
  LRESULT OnGridNotify(WPARAM code, LPARAM item);
  void OnSaveRecord();
  DECLARE_MESSAGE_MAP()

 private:
  // Shows a column's text in its item (no notification follows).
  void SetItemText(int column, LPCWSTR text);
  void ApplyMode(const CString& mode);
  void ApplyArchive(const CString& saveArchive);

  CTKPPropertyGrid m_wndGrid;
  CTKButton m_btnSave;
  CTKCaption m_wndCaption;
  CTKPPropertyGridItem* m_items[kBatchFieldCount] = {};
  CRecordListCtrl* m_pRecordList = nullptr;
  // The record the values came from; Save writes to the row that holds it now, wherever
  // rows were added or removed meanwhile.
  unsigned long long m_nShownRecord = 0;
};
