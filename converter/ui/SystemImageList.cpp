#include "SystemImageList.h"

#include <shellapi.h>

HIMAGELIST CSystemImageList::GetImageList(BOOL smallIcons) {
  SHFILEINFOW info{};
  UINT flags = SHGFI_SYSICONINDEX | (smallIcons ? SHGFI_SMALLICON : 0);
  return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"c:\\", 0, &info, sizeof info, flags));
}

int CSystemImageList::FolderIcon() {
  SHFILEINFOW info{};
  SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info,
                 SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  return info.iIcon;
}

int CSystemImageList::DriveIcon() {
  SHFILEINFOW info{};
  SHGetFileInfoW(L"c:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  return info.iIcon;
}
