#include "CdoMessage.h"

#include <new>

#include "AdoStreamSupplement.h"
#include "MimeHeaderReader.h"

namespace cdo {
namespace {

enum MessageDispId : DISPID {
  kFrom = 1, kTo, kCC, kBCC, kSubject, kTextBody, kHTMLBody, kAddAttachment, kGetStream, kDataSource
};

const DispatchMember kMessageMembers[] = {
    {L"From", kFrom}, {L"To", kTo}, {L"CC", kCC}, {L"BCC", kBCC}, {L"Subject", kSubject},
    {L"TextBody", kTextBody}, {L"HTMLBody", kHTMLBody}, {L"AddAttachment", kAddAttachment},
    {L"GetStream", kGetStream}, {L"DataSource", kDataSource},
};

enum { kFileName = 1, kContentMediaType };
const DispatchMember kBodyPartMembers[] = {{L"FileName", kFileName}, {L"ContentMediaType", kContentMediaType}};

// The body part that AddAttachment hands back.
class BodyPart : public DispatchObject {
 public:
  BodyPart(const std::wstring& fileName, const std::string& mediaType)
      : DispatchObject(kBodyPartMembers, 2), m_fileName(fileName), m_mediaType(mediaType) {}

 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS*, VARIANT* result) override {
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return DISP_E_MEMBERNOTFOUND;
    return ReturnText(result, id == kFileName ? m_fileName : Utf8ToWide(m_mediaType));
  }

 private:
  std::wstring m_fileName;
  std::string m_mediaType;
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
  HRESULT InvokeMember(DISPID, WORD, DISPPARAMS* params, VARIANT*) override {
    VARIANT* source = Argument(params, 0);
    std::wstring kind;
    if (!source || !ArgumentText(params, 1, kind)) return DISP_E_PARAMNOTFOUND;
    if (CompareStringOrdinal(kind.c_str(), -1, L"_Stream", -1, TRUE) != CSTR_EQUAL)
      return Fail(E_INVALIDARG, L"Only an ADO stream (\"_Stream\") can be opened.");
    IUnknown* unknown = (source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) ? source->punkVal
                        : (source->vt == (VT_DISPATCH | VT_BYREF) || source->vt == (VT_UNKNOWN | VT_BYREF))
                            ? *source->ppunkVal : nullptr;
    IAdoStream* stream = nullptr;
    if (!unknown || FAILED(unknown->QueryInterface(IID_IAdoStream, reinterpret_cast<void**>(&stream))) || !stream)
      return Fail(E_NOINTERFACE, L"The source is not an ADO stream.");
    std::string bytes;
    bool read = ReadWholeStream(stream, bytes);
    stream->Release();
    if (!read) return Fail(E_FAIL, L"The stream could not be read.");
    if (!m_message->LoadFromMime(bytes)) return Fail(E_FAIL, L"The stream does not hold a message.");
    return S_OK;
  }

 private:
  CdoMessage* m_message;
};

bool ReadFileBytes(const std::wstring& path, std::string& bytes, DWORD& error) {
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

bool CdoMessage::LoadFromMime(const std::string& mime) {
  // A message begins with a header field: a name of printable characters and a colon.
  size_t colon = mime.find(':');
  if (colon == 0 || colon == std::string::npos) return false;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(mime[i]);
    if (c <= 32 || c >= 127) return false;
  }
  ComposedMessage loaded;
  ReadHeaderField(mime, "From", loaded.from);
  ReadHeaderField(mime, "To", loaded.to);
  ReadHeaderField(mime, "Cc", loaded.cc);
  ReadHeaderField(mime, "Bcc", loaded.bcc);
  ReadHeaderField(mime, "Subject", loaded.subject);
  m_message = loaded;
  m_loadedMime = mime;
  m_changedSinceLoad = false;
  return true;
}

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
      if (SUCCEEDED(hr) && (flags & DISPATCH_PROPERTYPUT)) m_message.htmlSet = true;
      return hr;
    }
    case kAddAttachment: return AddAttachment(params, result);
    case kGetStream: return GetStream(result);
    case kDataSource: {
      DataSource* source = new (std::nothrow) DataSource(this);
      if (!source) return E_OUTOFMEMORY;
      if (result) {
        result->vt = VT_DISPATCH;
        result->pdispVal = source;
      } else {
        source->Release();
      }
      return S_OK;
    }
  }
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CdoMessage::AddAttachment(DISPPARAMS* params, VARIANT* result) {
  std::wstring url;
  if (!ArgumentText(params, 0, url) || url.empty()) return Fail(E_INVALIDARG, L"No attachment URL was given.");
  std::wstring path = PathFromUrl(url);
  ComposedAttachment attachment;
  DWORD error = 0;
  if (!ReadFileBytes(path, attachment.data, error))
    return Fail(HRESULT_FROM_WIN32(error ? error : ERROR_FILE_NOT_FOUND),
                L"The attachment could not be opened: " + path);
  size_t slash = path.find_last_of(L"\\/");
  attachment.fileName = slash == std::wstring::npos ? path : path.substr(slash + 1);
  attachment.contentType = ContentTypeForFileName(attachment.fileName);
  m_message.attachments.push_back(attachment);
  m_changedSinceLoad = true;
  BodyPart* part = new (std::nothrow) BodyPart(attachment.fileName, attachment.contentType);
  if (!part) return E_OUTOFMEMORY;
  if (result) {
    result->vt = VT_DISPATCH;
    result->pdispVal = part;
  } else {
    part->Release();
  }
  return S_OK;
}

std::string CdoMessage::CurrentMime() {
  if (!m_changedSinceLoad) return m_loadedMime;
  SYSTEMTIME now;
  GetSystemTime(&now);
  return ComposeMime(m_message, NewSeed(),
                     RfcDate(now.wYear, now.wMonth, now.wDay, now.wDayOfWeek, now.wHour, now.wMinute, now.wSecond));
}

HRESULT CdoMessage::GetStream(VARIANT* result) {
  IAdoStream* stream = CreateAdoStream();
  if (!stream) return Fail(REGDB_E_CLASSNOTREG, L"No ADO stream is available.");
  VARIANT none;
  VariantInit(&none);
  none.vt = VT_ERROR;
  none.scode = DISP_E_PARAMNOTFOUND;
  if (FAILED(stream->Open(none, kAdoModeUnknown, kAdoOpenStreamUnspecified, nullptr, nullptr)) ||
      FAILED(stream->put_Type(kAdoTypeBinary)) || !WriteWholeStream(stream, CurrentMime())) {
    stream->Release();
    return Fail(E_FAIL, L"The message could not be written to a stream.");
  }
  if (result) {
    result->vt = VT_DISPATCH;
    result->pdispVal = stream;
  } else {
    stream->Release();
  }
  return S_OK;
}

}  // namespace cdo
