#include "engine/ItemExport.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/ClientMembers.h"
#include "engine/DispatchAccess.h"
#include "engine/EmlAssembly.h"
#include "engine/EngineState.h"
#include "engine/EngineUtil.h"
#include "engine/ExtraAttachmentList.h"
#include "engine/ItemText.h"
#include "engine/ItemTextFile.h"
#include "groupwise/GwInterfaceIds.h"

#include <string>

namespace {

// Embedded messages may hold embedded messages; a store that loops must not take the engine
// with it. As deep as the MIME loader reads them back.
const int kMaxEmbeddingDepth = 40;

// An attachment whose path would be longer is saved under a GUID name (room is left for the
// copies and names the export makes beside it).
const int kLongestAttachmentPath = 250;
int g_embeddingDepth = 0;

CAttachmentNamesFile& NamesFile()
{
    return EngineState().m_attachmentNamesFile;
}

ComPtr<IDispatch> AttachmentAt(IDispatch* message, int index)
{
    ComPtr<IDispatch> attachments = Take(CComDispatch::GetObject(message, L"Attachments", IID_IGWAttachments));
    if (!attachments)
        return ComPtr<IDispatch>();
    return Take(CComDispatch::GetItem(attachments.Get(), index + 1, IID_IGWAttachment));
}

// "attachment" with the extension its media type usually has, for an attachment that has no
// name at all: readers show the name, and a temporary file name would mean nothing to anyone.
CString NameFromContentType(IDispatch* message, int index)
{
    static const struct {
        const wchar_t* type;
        const wchar_t* extension;
    } kExtensions[] = {
        {L"text/plain", L"txt"},        {L"text/html", L"htm"},          {L"text/calendar", L"ics"},
        {L"text/vcard", L"vcf"},        {L"text/x-vcard", L"vcf"},       {L"text/csv", L"csv"},
        {L"text/xml", L"xml"},          {L"application/xml", L"xml"},    {L"message/rfc822", L"eml"},
        {L"application/pdf", L"pdf"},   {L"application/zip", L"zip"},    {L"application/msword", L"doc"},
        {L"application/rtf", L"rtf"},   {L"application/vnd.ms-excel", L"xls"},
        {L"application/vnd.ms-powerpoint", L"ppt"},
        {L"application/vnd.openxmlformats-officedocument.wordprocessingml.document", L"docx"},
        {L"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", L"xlsx"},
        {L"application/vnd.openxmlformats-officedocument.presentationml.presentation", L"pptx"},
        {L"image/jpeg", L"jpg"},        {L"image/png", L"png"},          {L"image/gif", L"gif"},
        {L"image/bmp", L"bmp"},         {L"image/tiff", L"tif"},         {L"audio/mpeg", L"mp3"},
        {L"audio/wav", L"wav"},         {L"video/mp4", L"mp4"},
    };
    std::wstring type;
    ComPtr<IDispatch> attachment = AttachmentAt(message, index);
    if (attachment)
        CComDispatch::GetString(attachment.Get(), L"ContentType", type);
    CString bare = ToCString(type.substr(0, type.find(L';')));
    bare.Trim();
    bare.MakeLower();
    for (const auto& row : kExtensions)
        if (bare == row.type)
            return CString(L"attachment.") + row.extension;
    return L"attachment.bin";
}

// The attachment folder starts every item empty: removed with what it holds, then made again.
void RecreateFolder(const CString& folder)
{
    DeleteFolderTree(folder);
    CreateFolderPath(folder);
}

void EnsureFolder(const CString& folder)
{
    DWORD attributes = GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        CreateFolderPath(folder);
}

bool Exists(const CString& path)
{
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// The referenced document of a document-reference item, saved as the lower-cased
// document name with its extension; true when there is none or it was saved.
bool SaveReferencedDocument(IDispatch* message, std::vector<EmlAttachmentFile>& files, const CString& documentName)
{
    ComPtr<IDispatch> reference = Take(CComDispatch::Query(message, IID_IGWDocumentReference));
    if (!reference)
        return true;
    ComPtr<IDispatch> document = Take(CComDispatch::GetObject(reference.Get(), L"Document", IID_IGWDocument));
    if (!document)
        return true;
    std::wstring extension;
    CComDispatch::GetString(document.Get(), L"Extension", extension);
    CString ext = ToCString(extension);
    ext.MakeLower();
    CString name = documentName;
    name.MakeLower();
    if (name.Find(L"." + ext) < 0)
        name += L"." + ext;
    if (!IsUsableFileName(name))
        name = MakeGuidString() + (ext.IsEmpty() ? CString() : L"." + ext);
    CString path = AttachmentFolder() + name;
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = path.AllocSysString();
    HRESULT hr = CallClientMember(document.Get(), L"Save", nullptr, &arg, 1);
    VariantClear(&arg);
    // Only a file that is there is attached: a missing one would fail the whole assembly.
    if (SUCCEEDED(hr) && FileHasText(path)) {
        files.push_back(EmlAttachmentFile{path, CString(), name});
        return true;
    }
    ReportDiagnostic(L"the referenced document could not be saved");
    return false;
}

// Writes the message to a new GUID name in the attachment folder.
bool HeaderTextsAndAssemble(IDispatch* message, const CString& htmlPath, const CString& body, CString& emlPath)
{
    MailItemInfo info;
    ReadMailInfo(message, info);
    std::vector<EmlAttachmentFile> files;
    bool complete = SaveOtherAttachments(message, files, info.subject);
    EmlHeaderTexts headers{info.bcc, info.cc, info.from, info.subject, info.to, info.created};
    emlPath = AssembleEmlWithCdo(AttachmentFolder(), htmlPath, body, headers, files, complete);
    if (emlPath.IsEmpty() && (!files.empty() || !htmlPath.IsEmpty())) {
        // The best form that can still be had: the header texts and the plain body alone.
        std::vector<EmlAttachmentFile> none;
        bool ignored = false;
        emlPath = AssembleEmlWithCdo(AttachmentFolder(), CString(), body, headers, none, ignored);
    }
    return complete && !emlPath.IsEmpty();
}

// An item with a MIME source keeps its other attachments beside it: each is saved into the
// attachment folder and listed for the converter, which adds those the source lacks. False when
// one could not be saved or the list not written.
bool SaveAttachmentsBesideMimeSource(IDispatch* message, const CString& emlPath)
{
    std::vector<EmlAttachmentFile> files;
    bool complete = SaveOtherAttachments(message, files, GetItemSubjectText(message));
    if (files.empty())
        return complete;
    std::wstring text;
    for (const EmlAttachmentFile& file : files) {
        ExtraAttachmentEntry entry;
        entry.isMessage = file.isMessage;
        entry.path = file.path.GetString();
        CString name = file.displayName.IsEmpty() ? file.path.Mid(file.path.ReverseFind(L'\\') + 1) : file.displayName;
        entry.name = name.GetString();
        text += FormatExtraAttachmentLine(entry);
    }
    int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(n > 0 ? n : 0, '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], n, nullptr, nullptr);
    CString listPath = ToCString(ExtraAttachmentListPath(std::wstring(emlPath.GetString())));
    HANDLE list = CreateFileW(listPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    bool ok = list != INVALID_HANDLE_VALUE &&
              WriteFile(list, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    if (list != INVALID_HANDLE_VALUE)
        CloseHandle(list);
    if (!ok) {
        DeleteFileW(listPath);
        ReportDiagnostic(L"the list of attachments beside the MIME source could not be written");
    }
    return complete && ok;
}

}  // namespace

CString AttachmentFolder()
{
    // The path never changes; finding it creates the temporary folder, which an export
    // needs only once. Each item recreates the attachment folder itself.
    static const CString folder = GetEngineWorkFolder() + L"temp\\";
    return folder;
}

bool FileHasText(const CString& path)
{
    return GetFileLength(path) > 0;
}

ULONGLONG GetFileLength(const CString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.IsEmpty() || !GetFileAttributesExW(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool IsHtmlBodyName(const CString& name)
{
    CString upper = name;
    upper.MakeUpper();
    return upper.Left(8) == L"TEXT.HTM";
}

bool IsMimeSourceName(const CString& name)
{
    CString upper = name;
    upper.MakeUpper();
    return upper.Left(5) == L"MIME.";
}

bool IsUsableFileName(const CString& name)
{
    if (name.IsEmpty() || name.GetLength() > EXPORT_NAME_LIMIT || name == L"." || name == L"..")
        return false;
    if (name.FindOneOf(L"/:*?\\<>|\"") >= 0)
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] < 0x20 || name[i] == 0x7F)
            return false;
    wchar_t last = name[name.GetLength() - 1];
    return last != L'.' && last != L' ' && MakeFileNameSafe(name) == name;
}

namespace {

// Why the last attachment save failed, as the client told it (empty when it did not say).
CString g_saveFailure;
// Whether the last save wrote an empty file: nothing to carry, and nothing lost.
bool g_savedEmpty = false;

bool SaveAttachmentFile(IDispatch* attachment, const CString& path)
{
    VARIANT arg;
    VariantInit(&arg);
    arg.vt = VT_BSTR;
    arg.bstrVal = path.AllocSysString();
    HRESULT hr = CComDispatch::CallMethod(attachment, L"Save", nullptr, &arg, 1);
    VariantClear(&arg);
    g_saveFailure = FAILED(hr) ? CString(CComDispatch::LastError().c_str()) : CString();
    // An empty file counts as not saved: an empty MIME source is no message (the item is
    // then assembled from its texts); the caller decides what an empty attachment is.
    bool saved = SUCCEEDED(hr) && FileHasText(path);
    g_savedEmpty = SUCCEEDED(hr) && !saved && Exists(path);
    return saved;
}

// ": " and the client's reason for the last failed save, when it gave one.
CString SaveFailureReason()
{
    return g_saveFailure.IsEmpty() ? CString() : L": " + OneLineValue(g_saveFailure);
}

}  // namespace

bool SaveAttachment(IDispatch* message, int index, CString& path, bool* isMessage)
{
    if (isMessage)
        *isMessage = false;
    g_savedEmpty = false;
    ComPtr<IDispatch> attachment = AttachmentAt(message, index);
    if (!attachment)
        return false;
    long type = 0;
    CComDispatch::GetLong(attachment.Get(), L"ObjType", type);
    if (type == 2) {
        if (isMessage)
            *isMessage = true;
        ComPtr<IDispatch> embedded = Take(CComDispatch::GetObject(attachment.Get(), L"Message", IID_IGWMessage));
        if (!embedded) {
            ReportDiagnostic(L"QueryInterface Failed on IID_IGWMessage");
            return false;
        }
        CString emlPath;
        ExportMessageToEml(embedded.Get(), emlPath);
        // The saves inside the attached message say nothing about this one.
        g_savedEmpty = false;
        path = emlPath;
        return FileHasText(path);
    }

    // Whatever the caller passed, the file lands directly in the attachment folder, under a
    // name that is one plain file name; anything else becomes a GUID name.
    CString folder = AttachmentFolder();
    CString name = path.Left(folder.GetLength()).CompareNoCase(folder) == 0 ? path.Mid(folder.GetLength()) : path;
    if (!IsUsableFileName(name) || folder.GetLength() + name.GetLength() > kLongestAttachmentPath) {
        CString guidName = MakeGuidString() + L".dat";
        NamesFile().Add(guidName, GetAttachmentName(attachment.Get()));
        name = guidName;
    }
    path = folder + name;
    // A file left by an earlier item must not pass for this one.
    DeleteFileW(path);
    return SaveAttachmentFile(attachment.Get(), path);
}

bool SaveOtherAttachments(IDispatch* message, std::vector<EmlAttachmentFile>& files, const CString& documentName)
{
    CString folder = AttachmentFolder();
    EnsureFolder(folder);
    bool complete = true;
    CStringArray names;
    GetAttachmentNames(message, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString base = names[i].IsEmpty() ? NameFromContentType(message, static_cast<int>(i)) : names[i];
        if (IsMimeSourceName(base) || IsHtmlBodyName(base))
            continue;
        // A name that is not one plain file name (a path, a device, control characters, too
        // long) is saved under a GUID name and keeps its own name in the message only.
        CString fileName = base;
        if (!IsUsableFileName(base)) {
            fileName = MakeGuidString() + L".dat";
            NamesFile().Add(fileName, base);
        }
        // Names keep their case; the file system compares without it, so "(n)" tells equal names apart.
        CString name = fileName;
        for (int n = 0; Exists(folder + name) && n < 10000; ++n)
            name.Format(L"(%d)%s", n, fileName.GetString());
        CString path = folder + name;
        bool isMessage = false;
        // An empty attachment is still one of the message's attachments: it goes with its name.
        if (SaveAttachment(message, static_cast<int>(i), path, &isMessage) || g_savedEmpty) {
            // An attached message is named after its own subject when it is attached.
            bool renamed = !isMessage && path.Mid(path.ReverseFind(L'\\') + 1) != base;
            files.push_back(EmlAttachmentFile{path, renamed ? base : CString(), base, isMessage});
        } else {
            ReportDiagnostic(L"attachment \"" + OneLineValue(base) + L"\" could not be saved" + SaveFailureReason());
            complete = false;
        }
    }
    try {
        complete = SaveReferencedDocument(message, files, documentName) && complete;
    } catch (CException* e) {
        e->Delete();
        complete = false;
    } catch (...) {
        complete = false;
    }
    return complete;
}

namespace {

// Saves the item's HTML body (.htm) and MIME source (.mht or .eml) under new GUID names; false
// when one of them could not be saved.
bool SaveBodyFiles(IDispatch* message, bool mhtForm, CString& mimePath, CString& htmlPath)
{
    bool complete = true;
    CStringArray names;
    GetAttachmentNames(message, names);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        bool html = IsHtmlBodyName(names[i]);
        if (!html && !IsMimeSourceName(names[i]))
            continue;
        EnsureFolder(AttachmentFolder());
        CString path = AttachmentFolder() + MakeGuidString() + (html ? L".htm" : mhtForm ? L".mht" : L".eml");
        if (SaveAttachment(message, static_cast<int>(i), path, nullptr)) {
            (html ? htmlPath : mimePath) = path;
        } else if (!g_savedEmpty) {
            // Without it the message is made from the item's texts: said, not passed for whole.
            ReportDiagnostic(CString(html ? L"the HTML body \"" : L"the MIME source \"") + OneLineValue(names[i]) +
                             L"\" could not be saved" + SaveFailureReason());
            complete = false;
        }
    }
    return complete;
}

}  // namespace

bool SaveBodyAttachments(IDispatch* message, bool mhtForm, CString& mimePath, CString& body, CString& htmlPath)
{
    bool complete = SaveBodyFiles(message, mhtForm, mimePath, htmlPath);
    body = GetItemBodyText(message);
    return complete;
}

bool ExportMessageToEml(IDispatch* message, CString& path)
{
    path.Empty();
    if (g_embeddingDepth >= kMaxEmbeddingDepth) {
        ReportDiagnostic(L"an attached message nested more than 40 levels deep was left out");
        return false;
    }
    // Left again however the export ends: an error from the client that the
    // folder walk catches must not leave later items a level deeper.
    struct DepthLevel {
        DepthLevel() { ++g_embeddingDepth; }
        ~DepthLevel() { --g_embeddingDepth; }
    } level;
    EnsureFolder(AttachmentFolder());
    CString mimePath, body, htmlPath;
    bool bodiesSaved = SaveBodyAttachments(message, false, mimePath, body, htmlPath);
    if (!mimePath.IsEmpty() && GetFileLength(mimePath) > GetFileLength(htmlPath)) {
        path = mimePath;
        return SaveAttachmentsBesideMimeSource(message, mimePath) && bodiesSaved;
    }
    return HeaderTextsAndAssemble(message, htmlPath, body, path) && bodiesSaved;
}

bool ExportItem(IDispatch* message, CString& emlPath, CString& text, CString& htmlPath)
{
    emlPath.Empty();
    htmlPath.Empty();
    CString folder = AttachmentFolder();
    RecreateFolder(folder);
    NamesFile().Open(folder + L"AttachmentNamesInfo.txt");
    bool read = IsItemRead(message);
    CString body = GetItemBodyText(message);
    bool bodiesSaved = SaveBodyFiles(message, false, emlPath, htmlPath);
    bool complete = emlPath.IsEmpty() ? HeaderTextsAndAssemble(message, CString(), body, emlPath)
                                      : SaveAttachmentsBesideMimeSource(message, emlPath);
    complete = complete && bodiesSaved;
    NamesFile().Close();

    text = BuildItemText(message, read, body);
    RestoreItemRead(message, read);
    return complete;
}

bool ExportSingleItem(IDispatch* message, bool withEml, CString& path, CString& text)
{
    RecreateFolder(AttachmentFolder());
    bool read = IsItemRead(message);
    CString mimePath, body, htmlPath;
    SaveBodyAttachments(message, true, mimePath, body, htmlPath);
    path = mimePath;
    if (path.IsEmpty() || GetFileLength(htmlPath) > GetFileLength(mimePath))
        path = htmlPath;
    bool complete = true;
    if (withEml)
        complete = ExportMessageToEml(message, path);
    text = BuildItemText(message, read, body);
    RestoreItemRead(message, read);
    return complete;
}
