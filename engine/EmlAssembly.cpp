/*
 * Builds an .eml from header texts, a body and attachment files by driving late-bound CDO objects,
 * and loads such files back to read their subject. AssembleEmlWithCdo fills a new message, adds
 * the files that exist, then asks the message for its stream and saves that. An attached .eml
 * takes a detour: it is opened as a message, and its subject names the copy that is attached.
 * Messages and streams come from one shared factory cache, which must be emptied before the COM
 * initialisation it was filled under ends.
 */
#include "engine/EmlAssembly.h"

#include "cdo/AdoStream.h"
#include "cdo/AdoStreamSupplement.h"
#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/DispatchAccess.h"
#include "engine/EngineUtil.h"
#include "engine/LocalZone.h"

#include <string>

namespace {

// CDO message class {CD000001-8B95-11D1-82DB-00C04FB1625D}.
const CLSID kCdoMessageClass = {0xCD000001, 0x8B95, 0x11D1, {0x82, 0xDB, 0x00, 0xC0, 0x4F, 0xB1, 0x62, 0x5D}};

// The string is a fresh BSTR that belongs to the returned VARIANT, so the caller must pass it to
// VariantClear once the call that uses it is done.
VARIANT TextArg(const CString& text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text.AllocSysString();
    return v;
}

bool PutText(IDispatch* object, const wchar_t* member, const CString& value)
{
    VARIANT v = TextArg(value);
    HRESULT hr = CComDispatch::PutProperty(object, member, v);
    VariantClear(&v);
    return SUCCEEDED(hr);
}

// The class factories of the CDO message and the ADO stream, found through the registry once
// and kept while COM stays initialised: every item creates both objects.
class ClassFactoryCache {
public:
    // Hands the caller a new object with a reference of its own. The factory is looked up on first
    // use; a failed lookup is not remembered, so the next call tries again.
    HRESULT Create(const CLSID& clsid, REFIID iid, void** object)
    {
        *object = nullptr;
        IClassFactory*& factory = Slot(clsid);
        if (!factory &&
            FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                                    reinterpret_cast<void**>(&factory)))) {
            factory = nullptr;
            // No factory (an unusual server): the plain way, which reports the same failure.
            return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, iid, object);
        }
        return factory->CreateInstance(nullptr, iid, object);
    }
    // Nulling the slots makes a second call harmless and lets Create fetch new factories under a
    // later COM initialisation. No destructor does this, so it must be called before
    // CoUninitialize.
    void Release()
    {
        for (IClassFactory*& factory : m_factories) {
            if (factory)
                factory->Release();
            factory = nullptr;
        }
    }

private:
    // Slot 1 is the ADO stream and slot 0 every other class, so there is room for one class
    // besides the stream: a third CLSID would be created from the wrong factory.
    IClassFactory*& Slot(const CLSID& clsid) { return m_factories[IsEqualCLSID(clsid, CLSID_AdoStream) ? 1 : 0]; }
    IClassFactory* m_factories[2] = {nullptr, nullptr};
};

ClassFactoryCache g_factories;

IDispatch* CreateCdoMessage()
{
    IDispatch* message = nullptr;
    if (FAILED(g_factories.Create(kCdoMessageClass, IID_IDispatch, reinterpret_cast<void**>(&message))))
        return nullptr;
    return message;
}

IAdoStream* CreateStream()
{
    IAdoStream* stream = nullptr;
    if (FAILED(g_factories.Create(CLSID_AdoStream, IID_IAdoStream, reinterpret_cast<void**>(&stream))))
        return nullptr;
    return stream;
}

bool FileExists(const CString& path)
{
    DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool EndsWithNoCase(const CString& text, LPCWSTR suffix)
{
    int n = static_cast<int>(wcslen(suffix));
    return text.GetLength() >= n && text.Right(n).CompareNoCase(suffix) == 0;
}

// Sets one field of a CDO message or body part and applies it, as CDO sets fields.
bool SetCdoField(IDispatch* object, const wchar_t* name, const CString& value)
{
    ComPtr<IDispatch> fields = Take(CComDispatch::GetObject(object, L"Fields", IID_IDispatch));
    if (!fields)
        return false;
    ComPtr<IDispatch> field = Take(CComDispatch::GetItemByKey(fields.Get(), name, IID_IDispatch));
    if (!field)
        return false;
    VARIANT text = TextArg(value);
    HRESULT hr = CComDispatch::PutProperty(field.Get(), L"Value", text);
    VariantClear(&text);
    // A changed value takes effect on the message only after Update on the collection, so both
    // steps must succeed.
    return SUCCEEDED(hr) && SUCCEEDED(CComDispatch::CallMethod(fields.Get(), L"Update", nullptr, nullptr, 0));
}

// Gives an attached part the name it has in the mailbox, which its file could not take.
bool NameAttachmentPart(IDispatch* part, const CString& name)
{
    // The name goes into a quoted header string, where a backslash or a quote needs a backslash
    // before it: a"b.txt becomes a\"b.txt.
    CString quoted;
    for (int i = 0; i < name.GetLength(); ++i) {
        wchar_t c = name[i];
        if (c == L'\\' || c == L'"')
            quoted += L'\\';
        // A header cannot carry control characters; they stand as blanks.
        quoted += c < 0x20 || c == 0x7F ? L' ' : c;
    }
    return SetCdoField(part, L"urn:schemas:mailheader:content-disposition",
                       L"attachment; filename=\"" + quoted + L"\"");
}

// "Tue, 01 May 2012 10:00:00 +0200": the item's local date with the zone offset of that day;
// empty when the item has no date (the message then has no Date field rather than an invented one).
CString RfcDateText(DATE date)
{
    SYSTEMTIME local, utc;
    if (date <= 1.0 || !VariantTimeToSystemTime(date, &local) || !LocalTimeToUtc(local, utc))
        return CString();
    FILETIME localFile, utcFile;
    SystemTimeToFileTime(&local, &localFile);
    SystemTimeToFileTime(&utc, &utcFile);
    auto ticks = [](const FILETIME& f) { return (static_cast<long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
    // FILETIME counts 100-nanosecond units, 600,000,000 to the minute. Local 10:00 against 08:00
    // UTC gives 72,000,000,000 / 600,000,000 = 120 minutes, written below as +0200.
    long long minutes = (ticks(localFile) - ticks(utcFile)) / 600000000LL;
    static const wchar_t* const kDays[] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};
    static const wchar_t* const kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                             L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    // Sign and size are split so that the remainder is never negative: -210 minutes becomes 210,
    // then 3 and 30, written as -0330.
    long long magnitude = minutes < 0 ? -minutes : minutes;
    CString text;
    // The header needs English names whatever the user's locale. wMonth starts at 1, so May gives
    // (5 + 11) % 12 = 4, the fifth entry.
    text.Format(L"%s, %02u %s %04u %02u:%02u:%02u %c%02d%02d", kDays[local.wDayOfWeek % 7], local.wDay,
                kMonths[(local.wMonth + 11) % 12], local.wYear, local.wHour, local.wMinute, local.wSecond,
                minutes < 0 ? L'-' : L'+', static_cast<int>(magnitude / 60), static_cast<int>(magnitude % 60));
    return text;
}

// The name of the copy of an attached message: its subject beside it. A copy of an earlier
// message of the same subject is replaced: that one was read when it was attached.
CString CopyPathForMessage(const CString& source, const CString& subject)
{
    return BuildSiblingPath(source, MakeFileNameSafe(subject), L".eml");
}

// Returns 0 for a name not in the table, which makes ReadTextFileJoined go on to UTF-8.
UINT CodePageOfCharset(CString name)
{
    name.Trim();
    name.MakeLower();
    static const struct { const wchar_t* name; UINT cp; } kNames[] = {
        {L"utf-8", CP_UTF8}, {L"utf8", CP_UTF8}, {L"us-ascii", 20127}, {L"iso-8859-1", 28591},
        {L"latin1", 28591}, {L"iso-8859-2", 28592}, {L"iso-8859-5", 28595}, {L"iso-8859-7", 28597},
        {L"iso-8859-15", 28605}, {L"windows-1250", 1250}, {L"windows-1251", 1251}, {L"windows-1252", 1252},
        {L"windows-1253", 1253}, {L"koi8-r", 20866}, {L"shift_jis", 932}, {L"gb2312", 936}, {L"gbk", 936},
        {L"big5", 950}, {L"euc-kr", 949}, {L"euc-jp", 20932}, {L"iso-2022-jp", 50220},
    };
    for (const auto& n : kNames)
        if (name == n.name)
            return n.cp;
    return 0;
}

// Position and length of the value after "charset=" in the first 4 KB, or -1.
int FindCharsetValue(const std::string& bytes, int& length)
{
    std::string head = bytes.substr(0, 4096);
    // Lowering byte by byte keeps the length, so positions found in this copy also hold in the
    // original bytes. The cast matters: tolower is undefined for negative char values.
    for (char& c : head)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    size_t at = head.find("charset=");
    if (at == std::string::npos)
        return -1;
    size_t start = at + 8;
    while (start < head.size() && (head[start] == '"' || head[start] == '\''))
        ++start;
    size_t end = start;
    while (end < head.size() && (isalnum(static_cast<unsigned char>(head[end])) || head[end] == '-' || head[end] == '_'))
        ++end;
    length = static_cast<int>(end - start);
    return length > 0 ? static_cast<int>(start) : -1;
}

CString Decode(const char* data, int size, UINT codePage)
{
    if (size <= 0)
        return CString();
    // Strict only for UTF-8: invalid bytes then give 0 characters and an empty text, which
    // ReadTextFileJoined takes as the sign to try the ANSI code page. Some other code pages, such
    // as 50220, accept no flags at all.
    DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    int n = MultiByteToWideChar(codePage, flags, data, size, nullptr, 0);
    if (n <= 0)
        return CString();
    CString text;
    wchar_t* buffer = text.GetBufferSetLength(n);
    MultiByteToWideChar(codePage, flags, data, size, buffer, n);
    text.ReleaseBuffer(n);
    return text;
}

// The message's bytes as the stream's SaveToFile writes them.
bool SaveMessageStream(IAdoStream* stream, const CString& path)
{
    BSTR file = path.AllocSysString();
    bool saved = SUCCEEDED(stream->SaveToFile(file, kAdoSaveCreateOverWrite));
    SysFreeString(file);
    return saved;
}

}  // namespace

// Each replacement is one character for one, so only the cut and the underscore change the length.
// Different texts can give the same name: a/b and a?b both become "a b".
CString MakeFileNameSafe(const CString& text)
{
    CString name = text;
    name.Replace(L'/', L' ');
    name.Replace(L'\\', L' ');
    name.Replace(L':', L';');
    name.Replace(L'*', L'#');
    name.Replace(L'?', L' ');
    name.Replace(L'"', L' ');
    name.Replace(L'<', L' ');
    name.Replace(L'>', L' ');
    name.Replace(L'|', L' ');
    // Tabs, line breaks and other control characters cannot stand in a file name either.
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] < 0x20 || name[i] == 0x7F)
            name.SetAt(i, L' ');
    if (name.GetLength() > EXPORT_NAME_LIMIT)
        name = name.Left(EXPORT_NAME_LIMIT);
    static const wchar_t* kDevices[] = {L"CON", L"PRN", L"AUX", L"NUL", L"COM1", L"COM2", L"COM3", L"COM4",
                                        L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3",
                                        L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
    // Windows also takes a device name followed by blanks or an extension as the device, so only
    // the part before the first dot is compared: "con .txt" gives "con" and is returned as "_con
    // .txt".
    CString stem = name;
    int dot = stem.Find(L'.');
    if (dot >= 0)
        stem = stem.Left(dot);
    stem.TrimRight(L" ");
    for (const wchar_t* device : kDevices)
        if (stem.CompareNoCase(device) == 0)
            return L"_" + name;
    return name;
}

CString BuildSiblingPath(const CString& path, const CString& name, const CString& extension)
{
    int slash = path.ReverseFind(L'\\');
    CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
    // MAX_PATH counts the terminating null, hence the 1. With a 7-character folder and ".eml" the
    // name gets 259 - 7 - 4 = 248 characters.
    int room = MAX_PATH - 1 - folder.GetLength() - extension.GetLength();
    CString cut = name;
    if (room < 1)
        room = 1;
    if (cut.GetLength() > room)
        cut = cut.Left(room);
    return folder + cut + extension;
}

CString ReadTextFileJoined(const CString& path)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return CString();
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);

    // FF FE marks little-endian UTF-16, the layout of wchar_t on Windows, so the bytes are taken
    // without conversion; dividing by 2 drops an odd last byte.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return CString(reinterpret_cast<const wchar_t*>(bytes.data() + 2), static_cast<int>((bytes.size() - 2) / 2));
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return Decode(bytes.data() + 3, static_cast<int>(bytes.size() - 3), CP_UTF8);

    int length = 0;
    int at = FindCharsetValue(bytes, length);
    UINT codePage = at >= 0 ? CodePageOfCharset(CString(bytes.substr(at, length).c_str())) : 0;
    CString text;
    if (codePage)
        text = Decode(bytes.data(), static_cast<int>(bytes.size()), codePage);
    if (text.IsEmpty() && !bytes.empty())
        text = Decode(bytes.data(), static_cast<int>(bytes.size()), CP_UTF8);
    if (text.IsEmpty() && !bytes.empty())
        text = Decode(bytes.data(), static_cast<int>(bytes.size()), CP_ACP);
    if (at >= 0) {
        // The text now travels as UTF-16 and is written as UTF-8: say so where the page says its charset.
        CString lower = text;
        lower.MakeLower();
        // Searched for again because the position found earlier counts bytes, and multibyte
        // characters ahead of it make that larger than the position in the decoded text.
        int where = lower.Find(L"charset=");
        if (where >= 0) {
            int start = where + 8;
            while (start < text.GetLength() && (text[start] == L'"' || text[start] == L'\''))
                ++start;
            int end = start;
            while (end < text.GetLength() && (iswalnum(text[end]) || text[end] == L'-' || text[end] == L'_'))
                ++end;
            // charset=windows-1252 becomes charset=utf-8. Quotes around the value stay, as start
            // lies after the opening one and end before the closing one.
            text = text.Left(start) + L"utf-8" + text.Mid(end);
        }
    }
    return text;
}

IDispatch* OpenEmlAsMessage(const CString& path)
{
    IAdoStream* stream = CreateStream();
    if (!stream)
        return nullptr;
    // Open's optional source argument is passed as missing, the COM way of leaving it out, so the
    // stream opens empty for LoadFromFile to fill.
    VARIANT none;
    VariantInit(&none);
    none.vt = VT_ERROR;
    none.scode = DISP_E_PARAMNOTFOUND;
    BSTR file = path.AllocSysString();
    bool loaded = SUCCEEDED(stream->Open(none, kAdoModeUnknown, kAdoOpenStreamUnspecified, nullptr, nullptr)) &&
                  SUCCEEDED(stream->LoadFromFile(file));
    SysFreeString(file);
    IDispatch* message = loaded ? CreateCdoMessage() : nullptr;
    bool opened = false;
    if (message) {
        ComPtr<IDispatch> source = Take(CComDispatch::GetObject(message, L"DataSource", IID_IDispatch));
        if (source) {
            VARIANT args[2];
            VariantInit(&args[0]);
            args[0].vt = VT_DISPATCH;
            args[0].pdispVal = stream;  // borrowed for the call
            args[1] = TextArg(L"_Stream");
            opened = SUCCEEDED(CComDispatch::CallMethod(source.Get(), L"OpenObject", nullptr, args, 2));
            // Only the string is cleared. Clearing args[0] would release a stream reference that
            // this VARIANT never added, and the Release below would then be one too many.
            VariantClear(&args[1]);
        }
    }
    stream->Release();
    if (!opened && message) {
        message->Release();
        message = nullptr;
    }
    return message;
}

void ReleaseCdoClassFactories()
{
    g_factories.Release();
}

CString GetEmlSubject(const CString& path)
{
    ComPtr<IDispatch> message = Take(OpenEmlAsMessage(path));
    std::wstring subject;
    if (!message || !CComDispatch::GetString(message.Get(), L"Subject", subject))
        return L"MESSAGE";
    return CString(subject.c_str(), static_cast<int>(subject.size()));
}

// Sets complete only to false, never to true, so the caller must start it as true. A missing or
// failed attachment lowers it while the item is still written; a failed header, body or save
// leaves the result empty.
CString AssembleEmlWithCdo(const CString& folder, const CString& htmlPath, const CString& body,
                           const EmlHeaderTexts& headers, const std::vector<EmlAttachmentFile>& files,
                           bool& complete)
{
    CString emlPath = folder + MakeGuidString() + L".eml";
    // S_OK means COM was not yet initialised on this thread, S_FALSE that it was. In the second
    // case the cached factories outlive this call and serve the next item.
    HRESULT init = CoInitialize(nullptr);
    CString result;
    {
        // The inner block ends the message's lifetime before CoUninitialize below; releasing it
        // later would call into an object whose COM apartment may be gone.
        ComPtr<IDispatch> message = Take(CreateCdoMessage());
        bool ok = message && PutText(message.Get(), L"From", headers.from) &&
                  PutText(message.Get(), L"Subject", headers.subject) && PutText(message.Get(), L"BCC", headers.bcc) &&
                  PutText(message.Get(), L"CC", headers.cc) && PutText(message.Get(), L"To", headers.to);
        // The item's own date, or none: never the time of the migration.
        if (ok && !SetCdoField(message.Get(), L"urn:schemas:mailheader:date", RfcDateText(headers.date)))
            ReportDiagnostic(L"the message's date could not be set");
        if (ok) {
            if (!htmlPath.IsEmpty())
                ok = PutText(message.Get(), L"HTMLBody", ReadTextFileJoined(htmlPath));
            else
                ok = PutText(message.Get(), L"TextBody", body);
        }
        for (size_t i = 0; ok && i < files.size(); ++i) {
            CString path = files[i].path;
            if (!FileExists(path)) {
                // Only what is there is attached; the item is still written, and reported incomplete.
                ReportDiagnostic(L"attachment file \"" + path.Mid(path.ReverseFind(L'\\') + 1) + L"\" is missing");
                complete = false;
                continue;
            }
            if (EndsWithNoCase(path, L".eml")) {
                // The subject becomes the file name, and so the name of the attachment: "Re: Plan"
                // gives "Re; Plan.eml" in the same folder.
                CString copy = CopyPathForMessage(path, GetEmlSubject(path));
                // Equal paths are tested first because a file cannot be copied onto itself. If the
                // copy fails, path is unchanged and the file goes in under its own name.
                if (copy.CompareNoCase(path) == 0 || CopyFileW(path, copy, FALSE))
                    path = copy;
            }
            VARIANT args[3] = {TextArg(path), TextArg(L""), TextArg(L"")};
            VARIANT part;
            VariantInit(&part);
            HRESULT hr = CComDispatch::CallMethod(message.Get(), L"AddAttachment", &part, args, 3);
            for (VARIANT& v : args)
                VariantClear(&v);
            // AddAttachment returns the new body part, through which the name is changed. A failed
            // renaming is just reported: the file is attached, so complete stays as it is.
            if (SUCCEEDED(hr) && !files[i].ownName.IsEmpty() && part.vt == VT_DISPATCH && part.pdispVal &&
                !NameAttachmentPart(part.pdispVal, files[i].ownName))
                ReportDiagnostic(L"attachment \"" + files[i].ownName + L"\" keeps the name of its file");
            VariantClear(&part);
            if (FAILED(hr)) {
                ReportDiagnostic(L"an attachment could not be added to the message");
                complete = false;
            }
        }
        if (ok) {
            ComPtr<IDispatch> streamObject = Take(CComDispatch::GetObject(message.Get(), L"GetStream", IID_IDispatch));
            IAdoStream* stream = nullptr;
            if (streamObject &&
                SUCCEEDED(streamObject->QueryInterface(IID_IAdoStream, reinterpret_cast<void**>(&stream))) && stream) {
                ok = SaveMessageStream(stream, emlPath);
                stream->Release();
            } else {
                ok = false;
            }
        }
        // A successful save call alone is not enough: the path is returned only when the file is
        // found on disk.
        if (ok && FileExists(emlPath))
            result = emlPath;
    }
    // COM initialised here for this call alone ends with it, and so do the factories it found.
    if (init == S_OK)
        ReleaseCdoClassFactories();
    // S_FALSE also counts as an initialisation and needs its CoUninitialize; a failed one, such as
    // RPC_E_CHANGED_MODE, must not be paired.
    if (SUCCEEDED(init))
        CoUninitialize();
    if (result.IsEmpty()) {
        ReportDiagnostic(L"the message could not be assembled");
        complete = false;
    }
    return result;
}
