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

// The engine's files of one item, read ahead so that the engine may go on with its next item
// (which writes over them) while this one is converted: while one lives, ReadWholeFile answers
// for the paths it read from memory.
class CItemFilesReadAhead {
 public:
  CItemFilesReadAhead();
  ~CItemFilesReadAhead();
  CItemFilesReadAhead(const CItemFilesReadAhead&) = delete;
  CItemFilesReadAhead& operator=(const CItemFilesReadAhead&) = delete;
  // Reads the message, its HTML text and the list of attachments beside the message; true when
  // that is all the conversion reads (no attachments are listed, whose files it reads later).
  bool Read(const std::wstring& messagePath, const std::wstring& htmlPath);
  // The bytes read of the path; false when it was not read ahead.
  bool Find(const std::wstring& path, bool& present, std::string& bytes) const;

 private:
  struct Entry {
    std::wstring path;
    bool present;
    std::string bytes;
  };
  void Add(const std::wstring& path);
  std::vector<Entry> m_files;
  CItemFilesReadAhead* m_outer;
};

// The item's sender: the From text, completed from the detail lines with the internet address
// when the From text names only the display name.
std::wstring ItemSender(const CExportedItem& item);

}  // namespace pipeline
