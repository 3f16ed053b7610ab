// The shell's system image list. It belongs to the shell: a window that shows it attaches it
// to an image-list object and detaches it again, so that nothing ever frees it.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include "classlib/Afx.h"

class CSystemImageList {
 public:
  virtual ~CSystemImageList() = default;
  // Small or large icons.
  static HIMAGELIST GetImageList(BOOL smallIcons);
  // The index of a folder's icon, and of a drive's, in that list.
  static int FolderIcon();
  static int DriveIcon();
};

// An image-list object over a list that someone else owns (the shell's): it lets the list go
// when it goes, and never frees it.
class CLentImageList : public CImageList {
 public:
  CLentImageList() = default;
  explicit CLentImageList(HIMAGELIST list) { Attach(list); }
  ~CLentImageList() override { Detach(); }
};
