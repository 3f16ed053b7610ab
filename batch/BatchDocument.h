// The document of gwbatch's single-document template. It stores nothing: the rows of the
// record list are the records, and the list view reads and writes the batch files.
#pragma once
#include "classlib/Afx.h"
#include "classlib/Document.h"

class CMorvaExchangeProfileExplorerDoc : public CDocument {
  DECLARE_DYNCREATE(CMorvaExchangeProfileExplorerDoc)
 public:
  // A file named on the command line is read by the list view once the window shows.
  BOOL OnOpenDocument(LPCWSTR) override { return TRUE; }
};
