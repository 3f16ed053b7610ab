// The destination folder's edit: the toolkit's browse edit (a button beside it chooses a
// folder), as it is.
#pragma once
#include "cmdbars/common/Edit.h"

class CPathBrowseEdit : public CTKBrowseEdit {
 public:
  // Folder-choosing mode, with a button that reads "...".
  BOOL InitializeFolder(CWnd* parent) {
    if (!Initialize(parent, TKBES_FOLDER)) return FALSE;
    GetBrowseButton().SetWindowText(L"...");
    return TRUE;
  }
};
