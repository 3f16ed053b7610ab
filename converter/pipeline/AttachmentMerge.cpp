#include "AttachmentMerge.h"

#include <vector>

#include "ItemConverter.h"
#include "MailMessageBuilder.h"
#include "PipelineText.h"
#include "engine/ExtraAttachmentList.h"
#include "mime/MkEmail.h"

namespace pipeline {

int AddAttachmentsBesideSourceAt(MkEmail& email, const std::wstring& messagePath, int depth, int& missing);

namespace {

// Embedded messages may carry embedded messages; a loop in the store must end.
const int kMaxDepth = 40;

std::vector<ExtraAttachmentEntry> ReadList(const std::wstring& messagePath) {
  std::vector<ExtraAttachmentEntry> entries;
  std::string bytes;
  if (messagePath.empty() || !CItemConverter::ReadWholeFile(ExtraAttachmentListPath(messagePath), bytes)) return entries;
  std::wstring text = FromUtf8(bytes);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    ExtraAttachmentEntry entry;
    if (ParseExtraAttachmentLine(line, entry)) entries.push_back(entry);
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return entries;
}

bool Known(const std::vector<std::wstring>& upperNames, const std::wstring& name) {
  std::wstring upper = ToUpper(name);
  for (const std::wstring& known : upperNames)
    if (known == upper) return true;
  return false;
}

// The embedded message's .eml, with what the engine listed beside it added.
bool AttachedMessageBytes(const std::wstring& path, std::string& bytes, int depth, int& missing) {
  if (!CItemConverter::ReadWholeFile(path, bytes) || bytes.empty()) return false;
  if (depth >= kMaxDepth || ReadList(path).empty()) return true;
  MkEmail inner;
  inner.put_Utf8(true);
  std::string merged;
  if (inner.LoadEmlBytes(bytes.data(), static_cast<unsigned>(bytes.size()), ToUtf8(path).c_str()) &&
      AddAttachmentsBesideSourceAt(inner, path, depth + 1, missing) > 0 && inner.GetMimeBytes(merged) &&
      !merged.empty())
    bytes.swap(merged);
  return true;
}

}  // namespace

int AddAttachmentsBesideSourceAt(MkEmail& email, const std::wstring& messagePath, int depth, int& missing) {
  std::vector<ExtraAttachmentEntry> entries = ReadList(messagePath);
  if (entries.empty()) return 0;
  // GroupWise lists the files of an internet message beside its MIME source as well: those
  // the source carries are already in the message, under their names or with their content.
  std::vector<std::string> names;
  email.GetAttachmentNames(names);
  std::vector<std::wstring> known;
  for (const std::string& name : names) known.push_back(ToUpper(FromUtf8(name)));
  int added = 0;
  for (const ExtraAttachmentEntry& entry : entries) {
    std::wstring fileName = entry.path.substr(entry.path.find_last_of(L'\\') + 1);
    std::wstring name = entry.name.empty() ? fileName : entry.name;
    if (Known(known, name)) continue;
    std::string bytes;
    bool ok;
    if (entry.isMessage) {
      std::wstring emlName = ToUpper(name).size() > 4 && ToUpper(name).substr(name.size() - 4) == L".EML" ? name : name + L".eml";
      ok = AttachedMessageBytes(entry.path, bytes, depth, missing) &&
           email.AddAttachedMessage(ToUtf8(emlName).c_str(), bytes.data(), static_cast<unsigned>(bytes.size()));
    } else {
      // An empty file is an empty attachment. GroupWise may name a file of the source otherwise
      // than the source does (a part without a name): the same content is the same attachment.
      ok = CItemConverter::ReadWholeFile(entry.path, bytes);
      if (ok && email.HasAttachmentWithContent(bytes.data(), static_cast<unsigned>(bytes.size()))) continue;
      ok = ok &&
           email.AddDataAttachment(ToUtf8(name).c_str(), nullptr, bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    if (!ok) {
      ++missing;
      continue;
    }
    known.push_back(ToUpper(name));
    ++added;
  }
  return added;
}

int AddAttachmentsBesideSource(MkEmail& email, const std::wstring& messagePath, int& missing) {
  missing = 0;
  return AddAttachmentsBesideSourceAt(email, messagePath, 0, missing);
}

}  // namespace pipeline
