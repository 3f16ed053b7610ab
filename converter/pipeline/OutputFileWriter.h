// The output target: where the items of the folder being saved go, and the export of one
// item into its .mbox, .ics or .VCF file.
#pragma once
#include <map>
#include <string>

#include "ExportedItem.h"
#include "MboxWriter.h"
#include "OutputPaths.h"

namespace pipeline {

enum class ExportResult { Written, Skipped, Failed };

class COutputFileWriter {
 public:
  virtual ~COutputFileWriter() = default;

  void SetDestination(const std::wstring& destination) {
    if (destination != m_destination) m_folderNames.Clear();
    m_names.Clear();  // each run lists its folders afresh
    m_destination = destination;
  }
  const std::wstring& Destination() const { return m_destination; }
  // Folder of the engine's exported files ("Temp\" beside the programs); the item text file
  // "11comtextjj.t" lies there.
  void SetTempFolder(const std::wstring& folder);
  const std::wstring& TempFolder() const { return m_tempFolder; }

  // Makes the output folder for the folder whose items come next (its key, where given, tells
  // two folders of one path apart). False when it cannot be made.
  bool SetOutputFolder(const std::wstring& mappedFolderPath, bool rootAlreadyDropped,
                       const std::wstring& folderKey = std::wstring());
  const COutputLocation& Location() const { return m_location; }

  // Converts the item whose files the engine has just written.
  ExportResult ExportItem(const std::wstring& messagePath, const std::wstring& htmlPath);
  // The item text and the engine's report of the item it has just written.
  CExportedItem ReadExportedItem() const;
  CItemReport ReadItemReport() const;
  // The same for an item already read (tests, benchmarks).
  ExportResult ExportParsedItem(const CExportedItem& item, const std::wstring& messagePath,
                                const std::wstring& htmlPath);
  const std::wstring& LastError() const { return m_error; }
  // A remark on the last item written, for the log (empty: none).
  const std::wstring& LastNote() const { return m_note; }

  // A window of the writer's own (empty: none); closed by CloseEngineWindowByTitle.
  void SetWindowTitle(const std::wstring& title) { m_strWindowTitle = title; }
  void CloseEngineWindowByTitle();

  // Closes the open .mbox file (at the end of a folder or run).
  void Close() { m_mbox.Close(); }

  std::wstring MboxPath() const { return m_location.folder + m_location.name + L".mbox"; }

 private:
  ExportResult WriteMessage(const CExportedItem& item, const std::wstring& messagePath, const std::wstring& htmlPath);
  ExportResult WriteCalendar(const CExportedItem& item);
  ExportResult WriteContact(const CExportedItem& item);
  // Creates a new file named base + extension, or numbered, in the output folder.
  bool WriteNumberedFile(const std::wstring& base, const std::wstring& extension, const std::string& bytes);
  std::wstring EngineTempFolder() const;

  std::wstring m_destination;
  std::wstring m_tempFolder;
  COutputLocation m_location;
  COutputFolderNames m_folderNames;
  bool m_locationReady = false;
  SYSTEMTIME m_lastMessageDate{1970, 1, 4, 1, 0, 0, 0, 0};
  CNumberedNames m_names;
  CMboxWriter m_mbox;
  std::wstring m_error;
  std::wstring m_note;
  std::wstring m_strWindowTitle;
  // Address book name -> the output folder its contacts first went to; a book
  // reached a second way (the Contacts folder and the address books) is written
  // again, and its second copy named as such in the log.
  std::map<std::wstring, std::wstring> m_bookFolders;
};

// Folder of this program's own file, ending with a backslash.
std::wstring ProgramFolder();

}  // namespace pipeline
