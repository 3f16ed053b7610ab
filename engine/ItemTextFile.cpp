#include "engine/ItemTextFile.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/DispatchAccess.h"
#include "engine/EngineUtil.h"
#include "engine/ItemDetails.h"
#include "engine/ItemFilters.h"
#include "engine/ItemText.h"
#include "engine/KeptFiles.h"
#include "groupwise/GwInterfaceIds.h"

#include <functional>

namespace {

const long kMaxRecipients = 100000;

CString FormattedPlainText(IDispatch* message, const wchar_t* member)
{
    if (!message)
        return CString();
    ComPtr<IDispatch> text = Take(CComDispatch::GetObject(message, member, IID_IGWFormattedText));
    std::wstring plain;
    if (!text || !CComDispatch::GetString(text.Get(), L"PlainText", plain))
        return CString();
    return ToCString(plain);
}

DATE ReadDate(IDispatch* message, const wchar_t* member)
{
    DATE value = 0;
    if (message)
        CComDispatch::GetDate(message, member, value);
    return value;
}

}  // namespace

bool IsItemDateSet(DATE date)
{
    // After 31 Dec 1899: day 0 and the days around it are the client's empty date.
    return date > 1.0;
}

DATE ReadItemDate(IDispatch* message)
{
    return ReadDate(message, L"CreationDate");
}

bool ReadItemDate(IDispatch* message, DATE& date)
{
    date = 0;
    return message && CComDispatch::GetDate(message, L"CreationDate", date);
}

namespace {

CString CommonHeader(const MailItemInfo& info)
{
    CString text;
    text += L"Creation Date : " + DateToText(info.created) + L"\r\n";
    text += L"Read Status : " + ReadStatusText(info.read) + L"\r\n";
    text += L"From : " + OneLineValue(info.from) + L"\r\n";
    text += L"To : " + OneLineValue(info.to) + L"\r\n";
    text += L"CC : " + OneLineValue(info.cc) + L"\r\n";
    text += L"Bcc : " + OneLineValue(info.bcc) + L"\r\n";
    text += L"Subject : " + OneLineValue(info.subject) + L"\r\n";
    return text;
}

}  // namespace

CString GetItemSubjectText(IDispatch* message)
{
    return FormattedPlainText(message, L"Subject");
}

CString GetItemBodyText(IDispatch* message)
{
    return FormattedPlainText(message, L"BodyText");
}

bool IsItemRead(IDispatch* message)
{
    bool read = false;
    return message && CComDispatch::GetBool(message, L"Read", read) && read;
}

void RestoreItemRead(IDispatch* message, bool read)
{
    if (!message)
        return;
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = read ? VARIANT_TRUE : VARIANT_FALSE;
    CComDispatch::PutProperty(message, L"Read", value);
}

CString ReadStatusText(bool read)
{
    return read ? CString(L" READ") : CString(L" UNREAD");
}

CString DateToText(DATE date)
{
    // Day 0 is what the client gives for "no date": it is left empty, never written as 1899.
    if (!IsItemDateSet(date))
        return CString();
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DATE;
    value.date = date;
    if (FAILED(VariantChangeType(&value, &value, 0, VT_BSTR)))
        return CString();
    CString text(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal)));
    VariantClear(&value);
    return text;
}

void ForEachRecipient(IDispatch* message, const std::function<void(IDispatch*, long)>& visit)
{
    if (!message)
        return;
    ComPtr<IDispatch> recipients = Take(CComDispatch::GetObject(message, L"Recipients", IID_IGWRecipients));
    long count = 0;
    if (!recipients || !GetBoundedCount(recipients.Get(), kMaxRecipients, count))
        return;
    for (long i = 1; i <= count; ++i) {
        ComPtr<IDispatch> recipient = Take(CComDispatch::GetItem(recipients.Get(), i, IID_IGWRecipient));
        if (!recipient)
            continue;
        long target = -1;
        CComDispatch::GetLong(recipient.Get(), L"TargetType", target);
        visit(recipient.Get(), target);
    }
}

void CollectRecipients(IDispatch* message, CString& to, CString& cc, CString& bcc)
{
    to.Empty();
    cc.Empty();
    bcc.Empty();
    ForEachRecipient(message, [&](IDispatch* recipient, long target) {
        // "Name <address>" keeps both where both are known; a separator inside
        // the name would split the list, so it becomes a blank.
        CString text;
        CString display = OneLineValue(GetText(recipient, L"DisplayName"));
        display.Replace(L';', L' ');
        display.Trim();
        CString mail = OneLineValue(GetText(recipient, L"EmailAddress"));
        mail.Replace(L';', L' ');
        mail.Trim();
        if (!display.IsEmpty() && !mail.IsEmpty() && display.CompareNoCase(mail) != 0)
            text = display + L" <" + mail + L">";
        else
            text = mail.IsEmpty() ? display : mail;
        if (target == 0)
            to += text + L";";
        else if (target == 1)
            cc += text + L";";
        else if (target == 2)
            bcc += text + L";";
    });
}

void ReadMailInfo(IDispatch* message, MailItemInfo& info)
{
    info.created = ReadItemDate(message);
    info.from = GetItemSenderText(message);
    CollectRecipients(message, info.to, info.cc, info.bcc);
    info.subject = GetItemSubjectText(message);
}

void ReadTaskInfo(IDispatch* message, TaskItemInfo& info)
{
    ReadMailInfo(message, info);
    info.start = ReadDate(message, L"StartDate");
    info.due = ReadDate(message, L"DueDate");
}

void ReadAppointmentInfo(IDispatch* message, AppointmentItemInfo& info)
{
    ReadMailInfo(message, info);
    info.start = ReadDate(message, L"StartDate");
    info.end = ReadDate(message, L"EndDate");
    info.place = GetText(message, L"Place");
}

CString OneLineValue(const CString& value)
{
    CString line = value;
    line.Replace(L'\r', L' ');
    line.Replace(L'\n', L' ');
    return line;
}

CString BuildMailHeader(const MailItemInfo& info)
{
    return CommonHeader(info);
}

CString BuildTaskHeader(const TaskItemInfo& info)
{
    return CommonHeader(info) + L"Start Date : " + DateToText(info.start) + L"\r\n" + L"Due Date : " +
           DateToText(info.due) + L"\r\n";
}

CString BuildAppointmentHeader(const AppointmentItemInfo& info)
{
    return CommonHeader(info) + L"Start Date : " + DateToText(info.start) + L"\r\n" + L"End Date : " +
           DateToText(info.end) + L"\r\n" + L"Location : " + OneLineValue(info.place) + L"\r\n";
}

CString BuildItemText(IDispatch* message, bool read, const CString& body)
{
    int type = ItemTypeFromClassName(GetText(message, L"ClassName"));
    ItemDetails details;
    ReadItemDetails(message, details);
    CString text;
    if (type == ITEM_TYPE_APPOINTMENT) {
        AppointmentItemInfo info;
        ReadAppointmentInfo(message, info);
        info.read = read;
        text = L"ITEM TYPE - CALENDAR\r\n" + BuildAppointmentHeader(info);
    } else if (type == ITEM_TYPE_TASK) {
        TaskItemInfo info;
        ReadTaskInfo(message, info);
        info.read = read;
        text = L"ITEM TYPE - TASK\r\n" + BuildTaskHeader(info);
    } else {
        MailItemInfo info;
        ReadMailInfo(message, info);
        info.read = read;
        text = L"ITEM TYPE - EMAIL\r\n" + BuildMailHeader(info);
    }
    return text + BuildDetailLines(details) + L"Body : " + body;
}

CString ItemTextFilePath()
{
    static const CString path = GetEngineWorkFolder() + L"11comtextjj.t";
    return path;
}

namespace {

// Replaces a file of the temporary folder with the text (UTF-16LE, no byte-order mark).
bool ReplaceTempTextFile(const CString& path, const CString& text)
{
    if (WriteKeptFile(path, text.GetString(), static_cast<DWORD>(text.GetLength()) * sizeof(wchar_t)))
        return true;
    // Written over in place and cut to its new length, one round trip: a file emptied first
    // (CREATE_ALWAYS) is flushed to disk when it is closed, by file systems that guard a
    // rewritten file that way, which cost every item a disk write. When the file cannot be
    // opened the previous item's file still goes, so that it is never read as this item's.
    HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PATH_NOT_FOUND) {
        GetEngineWorkFolder();  // creates the folder again
        file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
        bool gone = DeleteFileW(path) || GetLastError() == ERROR_FILE_NOT_FOUND;
        ReportDiagnostic(gone ? L"the item text file could not be created" : L"the item text file could not be replaced");
        return false;
    }
    DWORD bytes = static_cast<DWORD>(text.GetLength()) * sizeof(wchar_t);
    LARGE_INTEGER before{};
    bool longer = !GetFileSizeEx(file, &before) || before.QuadPart > static_cast<LONGLONG>(bytes);
    DWORD written = 0;
    bool ok = bytes == 0 || (WriteFile(file, text.GetString(), bytes, &written, nullptr) && written == bytes);
    // Cutting is a round trip of its own: only a file that was longer needs it.
    ok = ok && (!longer || SetEndOfFile(file));
    ok = CloseHandle(file) && ok;
    if (!ok) {
        DeleteFileW(path);
        ReportDiagnostic(L"the item text file could not be written");
    }
    return ok;
}

}  // namespace

namespace {
// Whether a report may be on disk: one file system round trip less for every contact after
// the first, whose reports are all absent.
bool g_reportMayExist = true;
}  // namespace

bool WriteItemTextFile(const CString& text, bool reportFollows)
{
    // The last item's report must never pass for this one's (contacts have none).
    if (!reportFollows && g_reportMayExist) {
        CloseKeptFile(ItemReportFilePath());
        if (DeleteFileW(ItemReportFilePath()) || GetLastError() == ERROR_FILE_NOT_FOUND)
            g_reportMayExist = false;
    }
    return ReplaceTempTextFile(ItemTextFilePath(), text);
}

CString ItemReportFilePath()
{
    static const CString path = GetEngineWorkFolder() + L"ItemExportReport.txt";
    return path;
}

bool WriteItemReportFile(const CString& itemId, const CString& problems)
{
    CString text = L"Id : " + OneLineValue(itemId) + L"\r\n";
    int start = 0;
    while (start < problems.GetLength()) {
        int end = problems.Find(L"\r\n", start);
        if (end < 0)
            end = problems.GetLength();
        if (end > start)
            text += L"Missing : " + problems.Mid(start, end - start) + L"\r\n";
        start = end + 2;
    }
    g_reportMayExist = true;
    return ReplaceTempTextFile(ItemReportFilePath(), text);
}
