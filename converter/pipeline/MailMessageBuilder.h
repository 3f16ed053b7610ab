// Helpers of the mail and task messages, which CItemConverter (ItemConverter.h) builds with
// the e-mail object (MkEmail) of the mail library.
#pragma once
#include <string>
#include <vector>

#include "ExportedItem.h"

namespace pipeline {

bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// The item's sender: the From text, completed from the detail lines with the internet address
// when the From text names only the display name.
std::wstring ItemSender(const CExportedItem& item);

}  // namespace pipeline
