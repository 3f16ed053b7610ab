// The shell's system image list: the icons the shell shows for drives, folders and files.
#pragma once
#include <windows.h>

#include <commctrl.h>

class CSystemImageList {
 public:
  virtual ~CSystemImageList() = default;
  // The shell's list of small icons (TRUE) or large ones. The shell owns it: a user attaches
  // it and detaches it again, never destroys it.
  HIMAGELIST GetImageList(BOOL smallIcons) const;
};
