// Dispatch of a list, save or trash request on its folder key: the trash,
// an ordinary folder, the sent items, the Contacts folder or the address
// books. Every request ends with exactly one 1139.
#pragma once

#include "classlib/String.h"

void ProcessFolderRequest(const CString& folderKey, int mode);
