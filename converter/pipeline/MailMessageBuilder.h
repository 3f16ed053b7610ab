// Builds the MIME message of one exported mail item or task. This is the only place that
// uses the e-mail object (MkEmail) of the mail library.
#pragma once
#include <string>
#include <vector>

#include "ExportedItem.h"

namespace pipeline {

struct CBuiltMessage {
  std::string bytes;       // the finished message
  std::wstring security;   // what S/MIME unwrapping found, for the migration log; empty for plain mail
};

// 'messagePath' is the exported .eml (may be empty; read once, never changed), 'htmlPath' the
// item's HTML text (may be empty), 'tempFolder' the engine's temporary folder (ending with a
// backslash), where the messages attached to the item are saved aside. The message is built in
// memory. A message file that cannot be read or parsed gives a message made of the item text's
// headers and body.
bool BuildMailMessage(const CExportedItem& item, const std::wstring& messagePath, const std::wstring& htmlPath,
                      const std::wstring& tempFolder, CBuiltMessage& message, std::wstring& error);

bool ReadWholeFile(const std::wstring& path, std::string& bytes);

// The item's sender: the From text, completed from the detail lines with the internet address
// when the From text names only the display name.
std::wstring ItemSender(const CExportedItem& item);

}  // namespace pipeline
