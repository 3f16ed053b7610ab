// The output target: where the items of the folder being saved go, and the export of one
// item into its .mbox, .ics or .VCF file.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "EarlierOutput.h"
#include "ExportedItem.h"
#include "MboxWriter.h"
#include "OutputPaths.h"

namespace pipeline {

// AlreadyThere: a run that adds to an earlier one found the item in the destination, whole.
enum class ExportResult { Written, Skipped, Failed, AlreadyThere };

class COutputFileWriter {
 public:
  virtual ~COutputFileWriter() = default;

  void SetDestination(const std::wstring& destination) {
    if (destination != m_destination) m_folderNames.Clear();
    m_names.Clear();  // each run lists its folders afresh
    m_bookFolders.clear();  // each mailbox's address books are its own
    m_destination = destination;
  }
  const std::wstring& Destination() const { return m_destination; }
  // The engines' temporary folder ("Temp\" beside the programs). Each engine writes its files
  // (the item text file "11comtextjj.t" among them) into a folder of its own inside it, named
  // after its window title: SetEngineTitle names the engine whose items come (none: the
  // temporary folder itself holds them).
  void SetTempFolder(const std::wstring& folder);
  const std::wstring& TempFolder() const { return m_tempFolder; }
  void SetEngineTitle(const std::wstring& title);

  // A run that adds to an earlier run's files: each output folder's .mbox, calendar and contact
  // files are read when the run first comes to it, and the items found there whole are not
  // written again; what the earlier run left unfinished is removed (FolderNote says so).
  void SetAddToEarlier(bool add);
  bool AddsToEarlier() const { return m_addToEarlier; }
  // Messages this run wrote into .mbox files that already held messages of an earlier run (ones
  // a mail reader deleted there, or the earlier run did not reach); counted since the last call.
  int TakeMessagesAddedToEarlier() {
    const int n = m_addedToEarlier;
    m_addedToEarlier = 0;
    return n;
  }

  // Makes the output folder for the folder whose items come next (its key, where given, tells
  // two folders of one path apart). False when it cannot be made.
  bool SetOutputFolder(const std::wstring& mappedFolderPath, bool rootAlreadyDropped,
                       const std::wstring& folderKey = std::wstring());
  // What the last SetOutputFolder found of an earlier run, for the log (empty: nothing to say).
  const std::vector<std::wstring>& FolderNotes() const { return m_folderNotes; }
  const COutputLocation& Location() const { return m_location; }

  // Converts the item whose files the engine has just written.
  ExportResult ExportItem(const std::wstring& messagePath, const std::wstring& htmlPath);
  // The item text that the last ExportItem read.
  const CExportedItem& LastItem() const { return m_item; }
  // The engine's report of the item it has just written.
  CItemReport ReadItemReport() const;
  // The same for an item already read (tests, benchmarks).
  ExportResult ExportParsedItem(const CExportedItem& item, const std::wstring& messagePath,
                                const std::wstring& htmlPath);
  const std::wstring& LastError() const { return m_error; }
  // The system's error code of the last failure to write a file (0: none, or no such failure).
  unsigned long LastErrorCode() const { return m_errorCode; }
  // A remark on the last item written, for the log (empty: none).
  const std::wstring& LastNote() const { return m_note; }

  // A window of the writer's own (empty: none); closed by CloseEngineWindowByTitle.
  void SetWindowTitle(const std::wstring& title) { m_strWindowTitle = title; }
  void CloseEngineWindowByTitle();

  // Closes the .mbox file; each append closes it already, so nothing stays open between items.
  void Close() { m_mbox.Close(); }

  std::wstring MboxPath() const { return m_location.folder + m_location.name + L".mbox"; }

 private:
  // Each item is converted by a converter of its own, which writes through this target.
  friend class CItemConverter;

  // Appends one finished message of a mail item or task to the folder's .mbox file, after a
  // "From " line with the envelope sender and the date of the last message that had one; the
  // item id (MboxItemIdValue) goes into the entry. False when the file could not be written.
  bool AppendMessage(const char* bytes, size_t length, ExportedItemType type, const std::string& sender,
                     const std::string& itemId);
  // Creates a new file named base + extension, or numbered, in the output folder.
  bool WriteNumberedFile(const std::wstring& base, const std::wstring& extension, const std::string& bytes);
  std::wstring EngineTempFolder() const;
  void ReadEarlierOutput();

  // What an earlier run left in one output folder, less what this run found again.
  struct CEarlierItems {
    CItemKeys messages;  // GroupWise ids of the .mbox file's messages
    CItemKeys files;     // keys of the calendar and contact files
    bool heldMessages = false;  // the .mbox file held whole messages
  };

  CExportedItem m_item;
  std::wstring m_destination;
  std::wstring m_tempFolder;
  std::wstring m_engineFolder;  // the engine's own folder inside m_tempFolder, with its backslash
  COutputLocation m_location;
  COutputFolderNames m_folderNames;
  bool m_locationReady = false;
  SYSTEMTIME m_lastMessageDate{1970, 1, 4, 1, 0, 0, 0, 0};
  CNumberedNames m_names;
  CMboxWriter m_mbox;
  std::wstring m_error;
  unsigned long m_errorCode = 0;
  std::wstring m_note;
  bool m_addToEarlier = false;
  std::map<std::wstring, CEarlierItems> m_earlier;  // by output folder
  CEarlierItems* m_current = nullptr;                // the output folder's, when adding
  std::vector<std::wstring> m_folderNotes;
  int m_addedToEarlier = 0;
  std::wstring m_strWindowTitle;
  // Address book name -> the output folder its contacts first went to; a book
  // reached a second way (the Contacts folder and the address books) is written
  // again, and its second copy named as such in the log.
  std::map<std::wstring, std::wstring> m_bookFolders;
};

// Folder of this program's own file, ending with a backslash.
std::wstring ProgramFolder();

}  // namespace pipeline
