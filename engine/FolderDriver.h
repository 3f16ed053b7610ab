// Dispatch of a list, save or trash request on its folder key: the trash,
// an ordinary folder, the sent items, the Contacts folder or the address
// books. Every list or save request ends with exactly one 1139; the preview
// of a trash item sends none.
#pragma once

#include "classlib/String.h"

// path and text receive the preview of a trash item (item id not empty); otherwise the item id
// is empty and both stay empty.
void ProcessFolderRequest(const CString& folderKey, CString& path, CString& text, const CString& itemId, int mode);
