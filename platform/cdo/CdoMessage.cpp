/*
 * Implements a mail message that scripts drive through IDispatch, with helper objects for its
 * fields, body parts and data source. The helpers keep a reference on the message, or on the
 * Fields object they came from, and name an attachment by its index. Assigned properties,
 * attachments and applied fields change the composed message and mark it as changed. GetStream
 * then writes the text from CurrentMime into a new ADO stream: the loaded text as it was while
 * nothing has changed, otherwise a newly composed one.
 */
#include "CdoMessage.h"

#include <map>
#include <new>
#include <utility>
#include <vector>

#include "AdoStreamSupplement.h"
#include "MimeHeaderReader.h"

namespace cdo {
namespace {

enum MessageDispId : DISPID {
  // kMessageFieldsId is the dispatch id of the Fields member. It is not the same as kMessageFields
  // below, which stands in for a body part index.
  kFrom = 1, kTo, kCC, kBCC, kSubject, kTextBody, kHTMLBody, kAddAttachment, kGetStream, kDataSource, kMessageFieldsId
};

const DispatchMember kMessageMembers[] = {
    {L"From", kFrom}, {L"To", kTo}, {L"CC", kCC}, {L"BCC", kBCC}, {L"Subject", kSubject},
    {L"TextBody", kTextBody}, {L"HTMLBody", kHTMLBody}, {L"AddAttachment", kAddAttachment},
    {L"GetStream", kGetStream}, {L"DataSource", kDataSource}, {L"Fields", kMessageFieldsId},
};

// Hands a new object to the caller, or lets it go when the caller takes no result.
HRESULT ReturnObject(VARIANT* result, IDispatch* object) {
  // The callers create the object with new (std::nothrow), so null here means that memory ran out.
  if (!object) return E_OUTOFMEMORY;
  if (!result) {
    object->Release();
    return S_OK;
  }
  // The object's first reference passes to the caller, so no AddRef is needed.
  result->vt = VT_DISPATCH;
  result->pdispVal = object;
  return S_OK;
}

// The filename parameter of a content-disposition value (quoted or a bare token); false without one.
bool DispositionFileName(const std::wstring& value, std::wstring& name) {
  // The lowered copy serves only to find the parameter in any case. It has the same length, so
  // positions in it are valid in value, from which the name is taken with its case intact.
  std::wstring lower = value;
  for (wchar_t& c : lower) c = static_cast<wchar_t>(towlower(c));
  size_t at = lower.find(L"filename=");
  if (at == std::wstring::npos) return false;
  // 9 is the length of "filename=".
  size_t i = at + 9;
  name.clear();
  if (i < value.size() && value[i] == L'"') {
    // Inside quotes a semicolon belongs to the name, and a backslash makes the next character
    // literal: filename="a;b.txt" gives a;b.txt. If the closing quote is missing, the rest of the
    // value is taken.
    for (++i; i < value.size() && value[i] != L'"'; ++i) {
      if (value[i] == L'\\' && i + 1 < value.size()) ++i;
      name += value[i];
    }
  } else {
    size_t end = value.find(L';', i);
    // A bare name ends at the next semicolon: filename=a.txt; size=5 gives a.txt.
    name = value.substr(i, end == std::wstring::npos ? std::wstring::npos : end - i);
  }
  return !name.empty();
}

const wchar_t kDispositionField[] = L"urn:schemas:mailheader:content-disposition";
const wchar_t kDateField[] = L"urn:schemas:mailheader:date";
const wchar_t kHttpDateField[] = L"urn:schemas:httpmail:date";
// The Fields of the message itself rather than of one of its body parts.
const size_t kMessageFields = static_cast<size_t>(-1);

bool IsField(const std::wstring& name, const wchar_t* field) {
  return CompareStringOrdinal(name.c_str(), -1, field, -1, TRUE) == CSTR_EQUAL;
}

enum { kFieldValue = DISPID_VALUE, kFieldName = 1 };
const DispatchMember kFieldMembers[] = {{L"Value", kFieldValue}, {L"Name", kFieldName}};
// Item has the id DISPID_VALUE and is thus the default member, so a script can write Fields(name)
// for Fields.Item(name).
enum { kFieldsItem = DISPID_VALUE, kFieldsUpdate = 1 };
const DispatchMember kFieldsMembers[] = {{L"Item", kFieldsItem}, {L"Update", kFieldsUpdate}};

// The fields of the message or of a body part: values set through Item(name).Value take effect
// on Update. Of the header fields the message's date and a part's content disposition file
// name are applied.
class Fields : public DispatchObject {
 public:
  // index is a position in the message's attachments, or kMessageFields for the message itself.
  // The reference on the message keeps it alive while a script holds only its fields.
  Fields(CdoMessage* message, size_t index)
      : DispatchObject(kFieldsMembers, 2), m_message(message), m_index(index) {
    m_message->AddRef();
  }
  ~Fields() override { m_message->Release(); }
  // A name not seen before gets an empty entry, so the reference can be read or assigned at once.
  std::wstring& Pending(const std::wstring& name) { return m_pending[name]; }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) override;

 private:
  CdoMessage* m_message;
  size_t m_index;
  // The values belong to this one object. Asking the message or body part for Fields again gives a
  // new object with nothing pending, so a script must call Update on the same object it set the
  // values on.
  std::map<std::wstring, std::wstring> m_pending;
};

// Stores no value of its own but reads and writes the pending value in its Fields object. Two
// Field objects made from the same Fields with the same name therefore see each other's changes.
class Field : public DispatchObject {
 public:
  Field(Fields* fields, std::wstring name) : DispatchObject(kFieldMembers, 2), m_fields(fields), m_name(std::move(name)) {
    // The reference keeps the pending values alive even when the script has dropped the Fields
    // object itself.
    m_fields->AddRef();
  }
  ~Field() override { m_fields->Release(); }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) override {
    if (id == kFieldName) return ReturnText(result, m_name);
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
      std::wstring value;
      if (!PutValueText(params, value)) return DISP_E_TYPEMISMATCH;
      m_fields->Pending(m_name) = value;
      return S_OK;
    }
    return ReturnText(result, m_fields->Pending(m_name));
  }

 private:
  Fields* m_fields;
  std::wstring m_name;
};

HRESULT Fields::InvokeMember(DISPID id, WORD, DISPPARAMS* params, VARIANT* result) {
  if (id == kFieldsUpdate) {
    // Entries are visited in name order and stay pending afterwards. If both date fields are set
    // in their lower-case spelling, httpmail comes before mailheader, so the mailheader value is
    // applied last and wins. Names that are not handled here are passed over without an error.
    for (const auto& entry : m_pending) {
      std::wstring name;
      if (m_index == kMessageFields) {
        if (IsField(entry.first, kDateField) || IsField(entry.first, kHttpDateField))
          m_message->SetDateField(WideToUtf8(entry.second));
      } else if (IsField(entry.first, kDispositionField) && DispositionFileName(entry.second, name) &&
                 !m_message->RenameAttachment(m_index, name)) {
        // Reached when the index no longer exists, for instance after the message was loaded anew
        // and its attachments were dropped. A disposition without a file name does not get this
        // far and is ignored.
        return Fail(E_INVALIDARG, L"The body part is gone.");
      }
    }
    return S_OK;
  }
  std::wstring name;
  if (!ArgumentText(params, 0, name)) return DISP_E_PARAMNOTFOUND;
  return ReturnObject(result, new (std::nothrow) Field(this, name));
}

enum { kFileName = 1, kContentMediaType, kFields };
const DispatchMember kBodyPartMembers[] = {
    {L"FileName", kFileName}, {L"ContentMediaType", kContentMediaType}, {L"Fields", kFields}};

// The body part that AddAttachment hands back.
class BodyPart : public DispatchObject {
 public:
  // Keeps an index instead of a pointer, because adding another attachment can move the elements
  // of the vector.
  BodyPart(CdoMessage* message, size_t index) : DispatchObject(kBodyPartMembers, 3), m_message(message), m_index(index) {
    m_message->AddRef();
  }
  ~BodyPart() override { m_message->Release(); }

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result) override {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return DISP_E_MEMBERNOTFOUND;
    // Answered before the attachment is looked up, so Fields can be obtained even for a part that
    // is gone; its Update then reports the error.
    if (id == kFields) return ReturnObject(result, new (std::nothrow) Fields(m_message, m_index));
    const ComposedAttachment* attachment = m_message->AttachmentAt(m_index);
    if (!attachment) return Fail(E_INVALIDARG, L"The body part is gone.");
    return ReturnText(result, id == kFileName ? attachment->fileName : Utf8ToWide(attachment->contentType));
  }

 private:
  CdoMessage* m_message;
  size_t m_index;
};

enum { kOpenObject = 1 };
const DispatchMember kDataSourceMembers[] = {{L"OpenObject", kOpenObject}};

// The message's data source: loads the message from an ADO stream.
class DataSource : public DispatchObject {
 public:
  explicit DataSource(CdoMessage* message) : DispatchObject(kDataSourceMembers, 1), m_message(message) {
    m_message->AddRef();
  }
  ~DataSource() override { m_message->Release(); }

 protected:
  // Takes the source object and its interface name, and replaces the message by the stream's
  // content. When a step fails, the message stays as it was.
  HRESULT InvokeMember(DISPID, WORD, DISPPARAMS* params, VARIANT*) override {
    VARIANT* source = Argument(params, 0);
    std::wstring kind;
    if (!source || !ArgumentText(params, 1, kind)) return DISP_E_PARAMNOTFOUND;
    if (CompareStringOrdinal(kind.c_str(), -1, L"_Stream", -1, TRUE) != CSTR_EQUAL)
      return Fail(E_INVALIDARG, L"Only an ADO stream (\"_Stream\") can be opened.");
    // Accepts an object passed by value or by reference, the latter being what a script variable
    // can arrive as. Reading punkVal for VT_DISPATCH is valid since IDispatch derives from
    // IUnknown and both pointers share the union.
    IUnknown* unknown = (source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) ? source->punkVal
                        : (source->vt == (VT_DISPATCH | VT_BYREF) || source->vt == (VT_UNKNOWN | VT_BYREF))
                            ? *source->ppunkVal : nullptr;
    IAdoStream* stream = nullptr;
    if (!unknown || FAILED(unknown->QueryInterface(IID_IAdoStream, reinterpret_cast<void**>(&stream))) || !stream)
      return Fail(E_NOINTERFACE, L"The source is not an ADO stream.");
    std::string bytes;
    // The caller's stream is read from its start whatever its position, and gets its position and
    // type back.
    bool read = ReadWholeStream(stream, bytes);
    stream->Release();
    if (!read) return Fail(E_FAIL, L"The stream could not be read.");
    if (!m_message->LoadFromMime(bytes)) return Fail(E_FAIL, L"The stream does not hold a message.");
    return S_OK;
  }

 private:
  CdoMessage* m_message;
};

bool CdoMessageReadFileBytes(const std::wstring& path, std::string& bytes, DWORD& error) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = GetLastError();
    return false;
  }
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file, &size) && size.QuadPart < 0x7FFFFFFF;
  if (ok) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    ok = bytes.empty() || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                           done == bytes.size());
  }
  // Fetched before CloseHandle, which could overwrite the error.
  error = ok ? 0 : GetLastError();
  CloseHandle(file);
  return ok;
}

// A "file:" URL or a plain path, as a Windows path.
std::wstring PathFromUrl(const std::wstring& url) {
  std::wstring path = url;
  if (CompareStringOrdinal(path.substr(0, 8).c_str(), -1, L"file:///", -1, TRUE) == CSTR_EQUAL) {
    path = path.substr(8);
  } else if (CompareStringOrdinal(path.substr(0, 5).c_str(), -1, L"file:", -1, TRUE) == CSTR_EQUAL) {
    path = path.substr(5);
  } else {
    return path;
  }
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return path;
}

// Gives 32 hexadecimal digits from a new GUID, so each composed message gets its own seed. With
// the terminator that is 33 characters, which fit the buffer of 40.
std::string NewSeed() {
  GUID guid;
  CoCreateGuid(&guid);
  char buf[40];
  wsprintfA(buf, "%08lX%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", guid.Data1, guid.Data2, guid.Data3, guid.Data4[0],
            guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return buf;
}

}  // namespace

CdoMessage::CdoMessage() : DispatchObject(kMessageMembers, sizeof(kMessageMembers) / sizeof(kMessageMembers[0])) {}

// Reads only the address and subject headers into the message's parts and keeps the full text
// beside them for CurrentMime.
bool CdoMessage::LoadFromMime(const std::string& mime) {
  // A message begins with a header field: a name of printable characters and a colon.
  size_t colon = mime.find(':');
  if (colon == 0 || colon == std::string::npos) return false;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(mime[i]);
    // Rejects blanks, control characters and anything beyond ASCII before the first colon. "From:
    // a" passes with its colon at 4, whereas text that starts with a blank line fails.
    if (c <= 32 || c >= 127) return false;
  }
  ComposedMessage loaded;
  ReadHeaderField(mime, "From", loaded.from);
  ReadHeaderField(mime, "To", loaded.to);
  ReadHeaderField(mime, "Cc", loaded.cc);
  ReadHeaderField(mime, "Bcc", loaded.bcc);
  ReadHeaderField(mime, "Subject", loaded.subject);
  // Assigned only after the check has passed. This also drops the attachments the message had
  // before.
  m_message = loaded;
  m_loadedMime = mime;
  m_changedSinceLoad = false;
  return true;
}

// Reads or assigns one text property. An assignment marks the message as changed, so the loaded
// text is no longer returned, even if the new value equals the old one.
HRESULT CdoMessage::TextProperty(std::wstring& field, WORD flags, DISPPARAMS* params, VARIANT* result) {
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    std::wstring value;
    if (!PutValueText(params, value)) return DISP_E_TYPEMISMATCH;
    field = value;
    m_changedSinceLoad = true;
    return S_OK;
  }
  return ReturnText(result, field);
}

HRESULT CdoMessage::InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) {
  switch (id) {
    case kFrom: return TextProperty(m_message.from, flags, params, result);
    case kTo: return TextProperty(m_message.to, flags, params, result);
    case kCC: return TextProperty(m_message.cc, flags, params, result);
    case kBCC: return TextProperty(m_message.bcc, flags, params, result);
    case kSubject: return TextProperty(m_message.subject, flags, params, result);
    case kTextBody: return TextProperty(m_message.textBody, flags, params, result);
    case kHTMLBody: {
      HRESULT hr = TextProperty(m_message.htmlBody, flags, params, result);
      // Records that an HTML body was assigned, which an empty string alone would not show.
      // Reading the property leaves the flag as it is.
      if (SUCCEEDED(hr) && (flags & DISPATCH_PROPERTYPUT)) m_message.htmlSet = true;
      return hr;
    }
    case kAddAttachment: return AddAttachment(params, result);
    case kGetStream: return GetStream(result);
    case kDataSource: return ReturnObject(result, new (std::nothrow) DataSource(this));
    case kMessageFieldsId: return ReturnObject(result, new (std::nothrow) Fields(this, kMessageFields));
  }
  return DISP_E_MEMBERNOTFOUND;
}

// The file is read at once, so it may change or vanish later without affecting the message. On
// failure no attachment is added.
HRESULT CdoMessage::AddAttachment(DISPPARAMS* params, VARIANT* result) {
  std::wstring url;
  if (!ArgumentText(params, 0, url) || url.empty()) return Fail(E_INVALIDARG, L"No attachment URL was given.");
  std::wstring path = PathFromUrl(url);
  ComposedAttachment attachment;
  DWORD error = 0;
  if (!CdoMessageReadFileBytes(path, attachment.data, error))
    return Fail(HRESULT_FROM_WIN32(error ? error : ERROR_FILE_NOT_FOUND),
                L"The attachment could not be opened: " + path);
  // Both separators are searched because a plain path comes out of PathFromUrl unconverted:
  // C:/a/b.txt gives b.txt.
  size_t slash = path.find_last_of(L"\\/");
  attachment.fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
  attachment.contentType = ContentTypeForFileName(attachment.fileName);
  m_message.attachments.push_back(attachment);
  m_changedSinceLoad = true;
  // The new attachment is the last one, so its index is the size less 1.
  return ReturnObject(result, new (std::nothrow) BodyPart(this, m_message.attachments.size() - 1));
}

// The pointer is good only until the attachments change, so callers use it at once and keep the
// index.
const ComposedAttachment* CdoMessage::AttachmentAt(size_t index) const {
  return index < m_message.attachments.size() ? &m_message.attachments[index] : nullptr;
}

bool CdoMessage::RenameAttachment(size_t index, const std::wstring& name) {
  if (index >= m_message.attachments.size()) return false;
  ComposedAttachment& attachment = m_message.attachments[index];
  attachment.fileName = name;
  // The content type follows the new name's extension, except for an attached message, which stays
  // one whatever it is called.
  if (attachment.contentType != "message/rfc822") attachment.contentType = ContentTypeForFileName(name);
  m_changedSinceLoad = true;
  return true;
}

void CdoMessage::SetDateField(const std::string& value) {
  // The text is kept as given and handed to ComposeMime in place of the current time.
  m_dateField = value;
  m_dateSet = true;
  m_changedSinceLoad = true;
}

std::string CdoMessage::CurrentMime() {
  // Returning the loaded text itself keeps an unchanged message identical byte for byte, including
  // headers and parts that were not read into m_message.
  if (!m_changedSinceLoad) return m_loadedMime;
  if (m_dateSet) return ComposeMime(m_message, NewSeed(), m_dateField);
  SYSTEMTIME now;
  // GetSystemTime gives UTC, not local time, and the date is taken anew at each composition.
  GetSystemTime(&now);
  return ComposeMime(m_message, NewSeed(),
                     RfcDate(now.wYear, now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute, now.wSecond));
}

HRESULT CdoMessage::GetStream(VARIANT* result) {
  IAdoStream* stream = CreateAdoStream();
  if (!stream) return Fail(REGDB_E_CLASSNOTREG, L"No ADO stream is available.");
  VARIANT none;
  VariantInit(&none);
  // Marks the source argument as omitted, so the stream opens empty.
  none.vt = VT_ERROR;
  none.scode = DISP_E_PARAMNOTFOUND;
  // The steps depend on each other: the stream must be open before it takes content, and it is
  // made binary first because WriteWholeStream restores the type it finds. The script thus gets an
  // open binary stream at position 0.
  if (FAILED(stream->Open(none, kAdoModeUnknown, kAdoOpenStreamUnspecified, nullptr, nullptr)) ||
      FAILED(stream->put_Type(kAdoTypeBinary)) || !WriteWholeStream(stream, CurrentMime())) {
    stream->Release();
    return Fail(E_FAIL, L"The message could not be written to a stream.");
  }
  if (result) {
    // The reference from CreateAdoStream passes to the caller; without a result it is released
    // instead.
    result->vt = VT_DISPATCH;
    result->pdispVal = stream;
  } else {
    stream->Release();
  }
  return S_OK;
}

}  // namespace cdo
