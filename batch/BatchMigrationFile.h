// The batch migration file (.gwbat): the list of mailboxes gwmbox migrates one after another.
// Per record fourteen pairs of a tag line and a value line, then "<END>"; every line ends in
// CR CR LF; one byte a character (ISO 8859-1). gwmbox reads these files, so the bytes are fixed.
#pragma once
#include <array>
#include <string>
#include <vector>

constexpr int kBatchFieldCount = 14;
using CBatchRow = std::array<std::wstring, kBatchFieldCount>;

namespace BatchMigrationFile {

extern const wchar_t* const kTags[kBatchFieldCount];  // "<MODE>" ... "<ARCHIVE_PATH>"
extern const wchar_t kEmptyMarker[];                  // "<Empty>"
extern const wchar_t kCommandLineMode[];              // "Command Line"
extern const wchar_t kCommandLineModeStored[];        // "Command Line (for advance migration)"

std::wstring EmptyToMarker(const std::wstring& text);
std::wstring StripLineBreaks(const std::wstring& text);
// Appends one field to a file's bytes: its tag line, then its value line through
// EmptyToMarker. A mode of "Command Line" is written in its stored form; no other field is
// rewritten (a password or path that reads "Command Line" is data).
void WriteField(std::string& file, const wchar_t* tag, const std::wstring& value);

// The longest value each field takes, in characters: what gwmbox hands the engine in its
// login record (engine/EngineProtocol.h), the 200 characters the record wizards take for a
// folder, and 256 for a GroupWise user id.
extern const int kFieldLimits[kBatchFieldCount];
// A port as a migration can use it: decimal digits only, from 1 to 65535.
bool IsPort(const std::wstring& text);

// Why a value cannot go into the file (a character above U+00FF, a line break, or the byte
// that ends a text-mode read), or empty when it can. Checked before anything is written.
std::wstring CheckStorable(const std::wstring& value);

struct CEncodeResult {
  bool ok = false;
  std::string bytes;
  int badRow = -1;     // the first row and column that cannot be stored
  int badColumn = -1;
  std::wstring reason;
};
// Rows top first, one record each. Only the mode ("Command Line") is substituted.
CEncodeResult Encode(const std::vector<CBatchRow>& rows);

struct CDecodeResult {
  bool ok = false;              // false: "Invalid file"; the rows are then of no use
  std::vector<CBatchRow> rows;  // in file order; a record cut off at the end keeps what it has
  int cutOffLine = 0;           // the first line (from 1) of a record the file cuts off; 0 none
  int cutOffFields = 0;         // how many of its fields the file holds
};
CDecodeResult Decode(const std::string& bytes);

// Whole-file access. Writing goes to a temporary file beside the target, which then replaces
// it, so a failed save leaves the old file as it was.
enum class ReadResult { read, cannotOpen, readError };
ReadResult ReadFileBytes(const std::wstring& path, std::string& bytes);
bool ReadAllBytes(const std::wstring& path, std::string& bytes);
bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes);
// As ReplaceFileBytes, telling a file that cannot be opened or replaced (cannotOpen) from a
// write that failed once it was open (writeError, with the system's error code).
enum class WriteResult { written, cannotOpen, writeError };
WriteResult WriteFileBytes(const std::wstring& path, const std::string& bytes, unsigned long* osError = nullptr);

}  // namespace BatchMigrationFile
