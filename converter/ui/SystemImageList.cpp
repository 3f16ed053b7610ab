/*
 * Obtains the system image list as a by-product of asking about drive C.
 */
#include "SystemImageList.h"

#include <shellapi.h>

HIMAGELIST CSystemImageList::GetImageList(BOOL smallIcons) const {
  SHFILEINFOW info{};
  const UINT flags = SHGFI_SYSICONINDEX | (smallIcons ? SHGFI_SMALLICON : 0);
  // With the system-icon flag the call returns the list itself; info is filled but not used.
  return reinterpret_cast<HIMAGELIST>(::SHGetFileInfoW(L"c:\\", 0, &info, sizeof info, flags));
}
