/*
 * Wraps the system's ADO stream in an object that forwards calls to it and fills in file loading,
 * file saving and late-bound calls. Calls by name go through GetIDsOfNames and Invoke, which end
 * in the same virtual methods that vtable callers use. File transfers try the inner stream first
 * and fall back to copying the whole content through ReadWholeStream or WriteWholeStream.
 * CreateAdoStream chooses between building the wrapper directly and asking COM, depending on which
 * module the registry names for the class. That choice and the loaded system module are settled
 * once per process.
 */
#include "AdoStreamSupplement.h"

#include "DispatchObject.h"

namespace cdo {
namespace {

// GetIDsOfNames hands out these ids and Invoke switches on them, so a new member needs an entry
// here, a row in kStreamMembers and a case in Invoke.
enum StreamDispId : DISPID {
  kSize = 1, kEOS, kPosition, kType, kState, kCharset, kRead, kOpen, kClose, kWrite, kSetEOS, kFlush,
  kSaveToFile, kLoadFromFile, kReadText, kWriteText, kMode, kLineSeparator, kSkipLine, kCancel
};

// CopyTo has no row, so it can be reached through the vtable but not by name.
const DispatchMember kStreamMembers[] = {
    {L"Size", kSize}, {L"EOS", kEOS}, {L"Position", kPosition}, {L"Type", kType}, {L"State", kState},
    {L"Charset", kCharset}, {L"Read", kRead}, {L"Open", kOpen}, {L"Close", kClose}, {L"Write", kWrite},
    {L"SetEOS", kSetEOS}, {L"Flush", kFlush}, {L"SaveToFile", kSaveToFile}, {L"LoadFromFile", kLoadFromFile},
    {L"ReadText", kReadText}, {L"WriteText", kWriteText}, {L"Mode", kMode}, {L"LineSeparator", kLineSeparator},
    {L"SkipLine", kSkipLine}, {L"Cancel", kCancel},
};

HRESULT ReadFileBytes(const wchar_t* path, std::string& bytes) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
  LARGE_INTEGER size;
  HRESULT hr = S_OK;
  // The limit of 0x7FFFFFFF bytes keeps the size within the DWORD that ReadFile takes.
  if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) {
    hr = E_FAIL;
  } else {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    // An empty file skips the read, since there is no first byte to point at, and counts as
    // success. A short read counts as a failure.
    if (!bytes.empty() && (!ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &done, nullptr) ||
                           done != bytes.size()))
      hr = HRESULT_FROM_WIN32(GetLastError());
  }
  CloseHandle(file);
  return hr;
}

// Wine's stream drops its content when the position is set to where it already is; a move
// to the current place is therefore not passed on.
// Hands a text the call returned to the caller's result, or frees it.
void ReturnText(HRESULT hr, BSTR text, VARIANT* result) {
  // On success the result takes over the BSTR without a copy, so it must not be freed here as
  // well. SysFreeString accepts null, which covers a failed call that left no text.
  if (SUCCEEDED(hr) && result) {
    result->vt = VT_BSTR;
    result->bstrVal = text;
  } else {
    SysFreeString(text);
  }
}

HRESULT MoveTo(IAdoStream* stream, LONG_PTR position) {
  LONG_PTR current = -1;
  // If the position cannot be read, the move is still passed on and its own result reaches the
  // caller.
  if (SUCCEEDED(stream->get_Position(&current)) && current == position) return S_OK;
  return stream->put_Position(position);
}

// Holds one reference to the inner stream and is itself reference counted, so the inner stream
// lives exactly as long as the wrapper.
class StreamSupplement : public IAdoStream {
 public:
  // Takes over the caller's reference to inner without adding one; the destructor gives it back.
  // ModuleAddRef is likewise paired with ModuleRelease there.
  explicit StreamSupplement(IAdoStream* inner) : m_inner(inner) { ModuleAddRef(); }
  virtual ~StreamSupplement() {
    m_inner->Release();
    ModuleRelease();
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Other interfaces are refused rather than asked of the inner stream, because a pointer
    // obtained from it would bypass the wrapper's own SaveToFile, LoadFromFile and Invoke.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IAdoStream)) {
      *out = static_cast<IAdoStream*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refCount); }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because the members are gone once the object has deleted
    // itself.
    long left = InterlockedDecrement(&m_refCount);
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      // Only names[0], the member name, is looked up. Any further names would be named arguments,
      // which are not supported: they get DISPID_UNKNOWN and turn the result into
      // DISP_E_UNKNOWNNAME, though ids[0] is still filled in.
      ids[i] = i == 0 ? DispatchObject::FindMember(kStreamMembers, sizeof(kStreamMembers) / sizeof(kStreamMembers[0]),
                                                   names[0])
                      : DISPID_UNKNOWN;
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* excep, UINT*) override;

  // Forwarded members.
  HRESULT STDMETHODCALLTYPE get_Size(LONG_PTR* v) override { return m_inner->get_Size(v); }
  HRESULT STDMETHODCALLTYPE get_EOS(VARIANT_BOOL* v) override { return m_inner->get_EOS(v); }
  HRESULT STDMETHODCALLTYPE get_Position(LONG_PTR* v) override { return m_inner->get_Position(v); }
  // Goes through MoveTo, unlike its plain forwarding neighbours, so that setting the current
  // position again does not lose the content.
  HRESULT STDMETHODCALLTYPE put_Position(LONG_PTR v) override { return MoveTo(m_inner, v); }
  HRESULT STDMETHODCALLTYPE get_Type(long* v) override { return m_inner->get_Type(v); }
  HRESULT STDMETHODCALLTYPE put_Type(long v) override { return m_inner->put_Type(v); }
  HRESULT STDMETHODCALLTYPE get_LineSeparator(long* v) override { return m_inner->get_LineSeparator(v); }
  HRESULT STDMETHODCALLTYPE put_LineSeparator(long v) override { return m_inner->put_LineSeparator(v); }
  HRESULT STDMETHODCALLTYPE get_State(long* v) override { return m_inner->get_State(v); }
  HRESULT STDMETHODCALLTYPE get_Mode(long* v) override { return m_inner->get_Mode(v); }
  HRESULT STDMETHODCALLTYPE put_Mode(long v) override { return m_inner->put_Mode(v); }
  HRESULT STDMETHODCALLTYPE get_Charset(BSTR* v) override { return m_inner->get_Charset(v); }
  HRESULT STDMETHODCALLTYPE put_Charset(BSTR v) override { return m_inner->put_Charset(v); }
  HRESULT STDMETHODCALLTYPE Read(long n, VARIANT* v) override { return m_inner->Read(n, v); }
  HRESULT STDMETHODCALLTYPE Open(VARIANT src, long mode, long options, BSTR user, BSTR password) override {
    return m_inner->Open(src, mode, options, user, password);
  }
  HRESULT STDMETHODCALLTYPE Close() override { return m_inner->Close(); }
  HRESULT STDMETHODCALLTYPE SkipLine() override { return m_inner->SkipLine(); }
  HRESULT STDMETHODCALLTYPE Write(VARIANT buffer) override { return m_inner->Write(buffer); }
  HRESULT STDMETHODCALLTYPE SetEOS() override { return m_inner->SetEOS(); }
  HRESULT STDMETHODCALLTYPE CopyTo(IAdoStream* dest, LONG_PTR n) override { return m_inner->CopyTo(dest, n); }
  HRESULT STDMETHODCALLTYPE Flush() override { return m_inner->Flush(); }
  HRESULT STDMETHODCALLTYPE ReadText(long n, BSTR* text) override { return m_inner->ReadText(n, text); }
  HRESULT STDMETHODCALLTYPE WriteText(BSTR data, long options) override { return m_inner->WriteText(data, options); }
  HRESULT STDMETHODCALLTYPE Cancel() override { return m_inner->Cancel(); }

  // Uses the inner stream's own saving when it has one; only E_NOTIMPL leads to the code below,
  // and other results, errors included, go back unchanged. The fallback writes the whole content
  // whatever the current position is.
  HRESULT STDMETHODCALLTYPE SaveToFile(BSTR fileName, long options) override {
    HRESULT hr = m_inner->SaveToFile(fileName, options);
    if (hr != E_NOTIMPL) return hr;
    if (!fileName || !*fileName) return E_INVALIDARG;
    std::string bytes;
    if (!ReadWholeStream(m_inner, bytes)) return E_FAIL;
    // Option 2 replaces a file; otherwise an existing file is an error, as with the original.
    // A file replaced is written over and cut to its new length rather than emptied first: file
    // systems that guard a rewritten file flush an emptied one to disk when it is closed.
    DWORD disposition = (options & kAdoSaveCreateOverWrite) ? OPEN_ALWAYS : CREATE_NEW;
    HANDLE file = CreateFileW(fileName, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Leaving here, ahead of the cleanup below, means that a file CREATE_NEW refused to replace is
    // not deleted.
    if (file == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    LARGE_INTEGER before{};
    // An unreadable old size counts as longer, so the cut is made when in doubt. With 500 old
    // bytes and 300 new ones, writing leaves the file pointer at 300 and SetEndOfFile drops the
    // last 200. With 800 new bytes nothing is left over and no cut is needed.
    bool longer = !GetFileSizeEx(file, &before) || before.QuadPart > static_cast<LONGLONG>(bytes.size());
    DWORD done = 0;
    // Empty content needs no write: done stays 0 and matches the size, and the pointer stays at 0,
    // so the cut empties a file that had content.
    BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    if (ok && longer) ok = SetEndOfFile(file);
    // The error is fetched before CloseHandle, which could overwrite it.
    DWORD error = ok ? 0 : GetLastError();
    // CloseHandle stands first in the condition so that the handle is closed even when the write
    // has failed. A failing close also counts as a failed save.
    ok = CloseHandle(file) && ok && done == bytes.size();
    if (!ok) {
      DeleteFileW(fileName);
      // A write that came up short without an error code is reported as ERROR_WRITE_FAULT, so a
      // failure never turns into a success code.
      return HRESULT_FROM_WIN32(error ? error : ERROR_WRITE_FAULT);
    }
    return S_OK;
  }

  // Falls back on E_NOTIMPL like SaveToFile. The stream must already be open. Afterwards it holds
  // just the file's bytes, keeps its type and stands at position 0.
  HRESULT STDMETHODCALLTYPE LoadFromFile(BSTR fileName) override {
    HRESULT hr = m_inner->LoadFromFile(fileName);
    if (hr != E_NOTIMPL) return hr;
    if (!fileName || !*fileName) return E_INVALIDARG;
    long state = kAdoStateClosed;
    if (FAILED(m_inner->get_State(&state)) || state != kAdoStateOpen) return E_FAIL;
    std::string bytes;
    // The file is read completely before the stream is touched, so an unreadable file leaves the
    // old content in place.
    hr = ReadFileBytes(fileName, bytes);
    if (FAILED(hr)) return hr;
    return WriteWholeStream(m_inner, bytes) ? S_OK : E_FAIL;
  }

 private:
  long m_refCount = 1;
  IAdoStream* m_inner;
};

// Turns a call by id into a call of the matching virtual method. Bad arguments and unknown members
// return their DISP_E code directly, while a failure of the method itself is reported through
// excep as an exception.
HRESULT STDMETHODCALLTYPE StreamSupplement::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                                   VARIANT* result, EXCEPINFO* excep, UINT*) {
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  // An empty parameter block replaces a null one, so the argument helpers below need no null
  // check.
  if (!params) params = &none;
  if (result) VariantInit(result);
  bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  std::wstring text;
  long number = 0;
  HRESULT hr = DISP_E_MEMBERNOTFOUND;
  VARIANT* arg0 = DispatchObject::Argument(params, 0);
  switch (id) {
    case kSize:
    case kPosition:
    case kType:
    case kState:
    case kMode:
    case kLineSeparator: {
      if (put) {
        if (!DispatchObject::PutValueLong(params, number)) return DISP_E_TYPEMISMATCH;
        // Size and State have no setter, so assigning to them ends in DISP_E_MEMBERNOTFOUND.
        hr = id == kPosition ? put_Position(number) : id == kType ? put_Type(number)
           : id == kMode ? put_Mode(number) : id == kLineSeparator ? put_LineSeparator(number) : DISP_E_MEMBERNOTFOUND;
        break;
      }
      // The getters for size and position write a LONG_PTR, which is 8 bytes in a 64-bit process
      // and would overrun the 4-byte number.
      LONG_PTR wide = 0;
      if (id == kSize || id == kPosition) {
        hr = id == kSize ? get_Size(&wide) : get_Position(&wide);
        number = static_cast<long>(wide);
      } else {
        hr = id == kType ? get_Type(&number) : id == kState ? get_State(&number)
           : id == kMode ? get_Mode(&number) : get_LineSeparator(&number);
      }
      if (SUCCEEDED(hr) && result) {
        result->vt = VT_I4;
        result->lVal = number;
      }
      break;
    }
    case kEOS: {
      VARIANT_BOOL eos = VARIANT_FALSE;
      hr = get_EOS(&eos);
      if (SUCCEEDED(hr) && result) {
        result->vt = VT_BOOL;
        result->boolVal = eos;
      }
      break;
    }
    case kCharset:
      if (put) {
        if (!DispatchObject::PutValueText(params, text)) return DISP_E_TYPEMISMATCH;
        BSTR b = SysAllocString(text.c_str());
        hr = put_Charset(b);
        SysFreeString(b);
      } else {
        BSTR b = nullptr;
        hr = get_Charset(&b);
        ReturnText(hr, b, result);
      }
      break;
    case kRead: {
      // Without a count the rest of the stream is read.
      if (!DispatchObject::ArgumentLong(params, 0, number)) number = kAdoReadAll;
      VARIANT v;
      VariantInit(&v);
      hr = Read(number, &v);
      // The plain assignment moves ownership of the data to the caller, so v is cleared only when
      // it was not handed over. Doing both would free the data twice.
      if (SUCCEEDED(hr) && result) *result = v; else VariantClear(&v);
      break;
    }
    case kReadText: {
      if (!DispatchObject::ArgumentLong(params, 0, number)) number = kAdoReadAll;
      BSTR b = nullptr;
      hr = ReadText(number, &b);
      ReturnText(hr, b, result);
      break;
    }
    case kOpen: {
      VARIANT source;
      VariantInit(&source);
      // This is the Automation form of an omitted argument, which Open expects when the script
      // names no source.
      source.vt = VT_ERROR;
      source.scode = DISP_E_PARAMNOTFOUND;
      // A shallow copy: the caller still owns what arg0 refers to, so source must not be cleared
      // here.
      if (arg0) source = *arg0;
      long mode = kAdoModeUnknown, options = kAdoOpenStreamUnspecified;
      // The results are ignored because both arguments are optional. This relies on ArgumentLong
      // leaving the variable alone when the argument is absent, so that the defaults above stand.
      DispatchObject::ArgumentLong(params, 1, mode);
      DispatchObject::ArgumentLong(params, 2, options);
      hr = Open(source, mode, options, nullptr, nullptr);
      break;
    }
    case kClose: hr = Close(); break;
    case kSetEOS: hr = SetEOS(); break;
    case kFlush: hr = Flush(); break;
    case kSkipLine: hr = SkipLine(); break;
    case kCancel: hr = Cancel(); break;
    case kWrite:
      if (!arg0) return DISP_E_PARAMNOTFOUND;
      hr = Write(*arg0);
      break;
    case kWriteText: {
      if (!DispatchObject::ArgumentText(params, 0, text)) return DISP_E_PARAMNOTFOUND;
      // The option is optional and number is still 0 from its declaration.
      DispatchObject::ArgumentLong(params, 1, number);
      // The length is passed explicitly so that null characters inside the text are kept. The file
      // names below stop at the first null.
      BSTR b = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
      hr = WriteText(b, number);
      SysFreeString(b);
      break;
    }
    case kSaveToFile:
    case kLoadFromFile: {
      if (!DispatchObject::ArgumentText(params, 0, text)) return DISP_E_PARAMNOTFOUND;
      BSTR b = SysAllocString(text.c_str());
      if (id == kSaveToFile) {
        // By default a save does not replace a file; the script has to pass 2 for that.
        long options = kAdoSaveCreateNotExist;
        DispatchObject::ArgumentLong(params, 1, options);
        hr = SaveToFile(b, options);
      } else {
        hr = LoadFromFile(b);
      }
      SysFreeString(b);
      break;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  // DISP_E_MEMBERNOTFOUND stays a plain dispatch error, as nothing was executed. Other failures
  // become DISP_E_EXCEPTION, with the original code in scode.
  if (FAILED(hr) && hr != DISP_E_MEMBERNOTFOUND) {
    if (excep) {
      ZeroMemory(excep, sizeof(*excep));
      excep->scode = hr;
      // The receiver of the exception record frees this string.
      excep->bstrSource = SysAllocString(L"ADODB.Stream");
    }
    return DISP_E_EXCEPTION;
  }
  return hr;
}

}  // namespace

// The path is relative to HKEY_CLASSES_ROOT, as GetKeyValue expects. It is kept apart from
// InprocServer32, which may name this very module and would lead back to the wrapper instead of
// the system's stream.
std::wstring SystemStreamServerKey() {
  return L"CLSID\\{00000566-0000-0010-8000-00AA006D2EA4}\\SystemInprocServer32";
}

// Reads the default value of a key below HKEY_CLASSES_ROOT. A missing key, a failed read and a
// value too long for the buffer all give an empty string.
std::wstring GetKeyValue(const std::wstring& key) {
  wchar_t value[MAX_PATH * 2] = {};
  // The size is in bytes and holds back one character, so the zeroed buffer stays terminated: 1040
  // bytes less 2 leave room for 519 characters.
  LONG size = sizeof(value) - sizeof(wchar_t);
  if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return std::wstring();
  return value;
}

// The caller receives the wrapper with one reference and has to open the stream before use.
IAdoStream* CreateStreamSupplement() {
  // The system's own class, loaded directly: the registry names this server for the class.
  static HMODULE module = [] {
    std::wstring path = GetKeyValue(SystemStreamServerKey());
    HMODULE m = path.empty() ? nullptr : LoadLibraryW(path.c_str());
    // The bare library name serves when no path is registered or the registered one does not load.
    // The module is never freed, and a failure is remembered for the process too.
    return m ? m : LoadLibraryW(L"msado15.dll");
  }();
  if (!module) return nullptr;
  typedef HRESULT(STDAPICALLTYPE * GetClassObjectFn)(REFCLSID, REFIID, void**);
  auto getClassObject = reinterpret_cast<GetClassObjectFn>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  if (!getClassObject) return nullptr;
  IClassFactory* factory = nullptr;
  if (FAILED(getClassObject(CLSID_AdoStream, IID_IClassFactory, reinterpret_cast<void**>(&factory))) || !factory)
    return nullptr;
  IAdoStream* inner = nullptr;
  HRESULT hr = factory->CreateInstance(nullptr, IID_IAdoStream, reinterpret_cast<void**>(&inner));
  // The factory is needed for this one object only and is released whether or not the creation
  // worked.
  factory->Release();
  if (FAILED(hr) || !inner) return nullptr;
  StreamSupplement* wrapper = new (std::nothrow) StreamSupplement(inner);
  // Without a wrapper nobody has taken over the inner stream, so it is released here.
  if (!wrapper) inner->Release();
  return wrapper;
}

namespace {

// True when the stream class is registered to this module (the supplement over Wine's stream).
// Looked up once: an activation through COM reads the class's registry keys every time, and a
// message makes a stream for every save.
bool StreamClassServedHere() {
  static const bool here = [] {
    HMODULE self = nullptr;
    // Looking the module up by the address of a function in it finds the module this code is
    // linked into, not the program that loaded it. The reference count is left unchanged, so there
    // is nothing to free.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&StreamClassServedHere), &self))
      return false;
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleFileNameW(self, path, MAX_PATH)) return false;
    std::wstring registered = GetKeyValue(L"CLSID\\{00000566-0000-0010-8000-00AA006D2EA4}\\InprocServer32");
    // The paths are compared as text, ignoring case. If they differ, CreateAdoStream takes the COM
    // route.
    return !registered.empty() && CompareStringOrdinal(registered.c_str(), -1, path, -1, TRUE) == CSTR_EQUAL;
  }();
  return here;
}

}  // namespace

// The direct route spares the registry lookups of an activation. On both routes the caller owns
// one reference, and null means that no stream could be made.
IAdoStream* CreateAdoStream() {
  if (StreamClassServedHere()) return CreateStreamSupplement();
  IAdoStream* stream = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AdoStream, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IAdoStream,
                              reinterpret_cast<void**>(&stream))))
    return nullptr;
  return stream;
}

// Switches the stream to binary for the read, so text comes back as its stored bytes without
// character conversion, then puts type and position back. The stream must be open. On failure the
// contents of bytes are not to be used.
bool ReadWholeStream(IAdoStream* stream, std::string& bytes) {
  LONG_PTR position = 0;
  long type = kAdoTypeBinary;
  if (FAILED(stream->get_Position(&position)) || FAILED(stream->get_Type(&type))) return false;
  // The type can change only at position 0.
  if (FAILED(MoveTo(stream, 0))) return false;
  if (type != kAdoTypeBinary && FAILED(stream->put_Type(kAdoTypeBinary))) return false;
  VARIANT data;
  VariantInit(&data);
  bool ok = SUCCEEDED(stream->Read(kAdoReadAll, &data));
  bytes.clear();
  if (ok && data.vt == (VT_ARRAY | VT_UI1) && data.parray) {
    // Both bounds are inclusive: 0 and 4 mean 5 bytes. The starting values 0 and -1 describe an
    // empty array, so bounds that cannot be read give no bytes.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(data.parray, 1, &low);
    SafeArrayGetUBound(data.parray, 1, &high);
    void* raw = nullptr;
    if (high >= low && SUCCEEDED(SafeArrayAccessData(data.parray, &raw))) {
      bytes.assign(static_cast<const char*>(raw), static_cast<size_t>(high - low + 1));
      SafeArrayUnaccessData(data.parray);
    }
  } else if (ok && data.vt != VT_EMPTY && data.vt != VT_NULL) {
    // VT_EMPTY and VT_NULL are how a stream without content answers, so they count as a successful
    // read of zero bytes. Other types are not binary content.
    ok = false;
  }
  VariantClear(&data);
  // The order matters: back to 0 first, since the type can change only there, then the type, and
  // the caller's position last.
  MoveTo(stream, 0);
  if (type != kAdoTypeBinary) stream->put_Type(type);
  MoveTo(stream, position);
  return ok;
}

bool WriteWholeStream(IAdoStream* stream, const std::string& bytes) {
  long type = kAdoTypeBinary;
  stream->get_Type(&type);
  // Setting the end of stream at position 0 discards the old content, and the type is switched
  // while the position is still 0.
  if (FAILED(MoveTo(stream, 0)) || FAILED(stream->SetEOS()) || FAILED(stream->put_Type(kAdoTypeBinary)))
    return false;
  bool ok = true;
  // Empty content needs no write, as the stream has just been emptied.
  if (!bytes.empty()) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array) return false;
    void* raw = nullptr;
    SafeArrayAccessData(array, &raw);
    memcpy(raw, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_UI1;
    v.parray = array;
    // Write only borrows the array. It is destroyed explicitly below, so v must not be cleared as
    // well.
    ok = SUCCEEDED(stream->Write(v));
    SafeArrayDestroy(array);
  }
  // Writing has moved the position to the end, and the type can be put back only from 0.
  MoveTo(stream, 0);
  stream->put_Type(type);
  return ok;
}

}  // namespace cdo
