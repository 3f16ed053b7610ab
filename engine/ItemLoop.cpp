#include "engine/ItemLoop.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/DispatchAccess.h"
#include "engine/EngineReply.h"
#include "engine/EngineState.h"
#include "engine/EngineUtil.h"
#include "engine/FolderDriver.h"
#include "engine/FolderTree.h"
#include "engine/ItemExport.h"
#include "engine/ItemFilters.h"
#include "engine/ItemText.h"
#include "engine/ItemTextFile.h"
#include "groupwise/GwInterfaceIds.h"

#include <exception>
#include <memory>
#include <string>

namespace {

// Counts come from outside; a folder claiming more is not read beyond this.
const long kMaxItems = 10000000;

// Fills the message's summary, lets the message go and sends the record.
bool SendSummary(ComPtr<IDispatch>& message, int percent)
{
    CItemSummaryRecord& record = ClearedReplyRecord<CItemSummaryRecord>();
    FillItemSummary(message.Get(), record);
    record.percent = percent;
    message.Reset();
    return SendReplyData(ENG_REP_ITEM_SUMMARY, &record, sizeof(CItemSummaryRecord)) != 0;
}

CString MessageId(IDispatch* message)
{
    return GetText(message, L"MessageID");
}

// The message of the trash entry at index (from 1); null when either cannot be had.
ComPtr<IDispatch> TrashEntryMessage(IDispatch* entries, long index)
{
    ComPtr<IDispatch> entry = Take(CComDispatch::GetItem(entries, index, IID_IGWTrashEntry));
    if (!entry)
        return ComPtr<IDispatch>();
    return Take(CComDispatch::GetObject(entry.Get(), L"Message", IID_IGWMessage));
}

// Writes the item's text file and its report; false when either could not be written or a
// part of the item was reported missing (also deep inside an attached message).
bool WriteItemFiles(IDispatch* message, const CString& text)
{
    bool written = WriteItemTextFile(text, true);
    CString problems = TakeItemDiagnostics();
    return WriteItemReportFile(MessageId(message), problems) && written && problems.IsEmpty();
}

// Exports the item and writes its files. An error thrown on the way (by the client, or by a
// file that cannot be written) fails this item alone: it is reported not saved, without files
// of its own, and the walk goes on with the next item.
template <class Export>
bool SaveItemGuarded(IDispatch* message, CString& emlPath, CString& htmlPath, Export exportItem)
{
    CString text;
    try {
        bool complete = exportItem(text);
        return WriteItemFiles(message, text) && complete;
    } catch (...) {
        emlPath.Empty();
        htmlPath.Empty();
        CString id;
        try {
            id = MessageId(message);
        } catch (...) {
            ThrownErrorText();  // the id is left out; the error is let go
        }
        WriteItemNotSaved(id, L"the item's export ended on an error" + ThrownErrorText());
        return false;
    }
}

// The entry at index; null when the lookup failed, with the client's error when it threw one.
ComPtr<IDispatch> ReadFolderEntry(IDispatch* messages, long index, CString& why)
{
    try {
        return Take(CComDispatch::GetItem(messages, index, IID_IDispatch));
    } catch (...) {
        why = ThrownErrorText();
        return ComPtr<IDispatch>();
    }
}

// The message of a trash entry, as TrashEntryMessage; null also when the client threw (threw
// set, with the client's error in why).
ComPtr<IDispatch> ReadTrashEntry(IDispatch* entries, long index, bool& threw, CString& why)
{
    threw = false;
    try {
        return TrashEntryMessage(entries, index);
    } catch (...) {
        threw = true;
        why = ThrownErrorText();
        return ComPtr<IDispatch>();
    }
}

}  // namespace

CString ThrownErrorText()
{
    CString text;
    try {
        throw;
    } catch (CException* e) {
        wchar_t buffer[512] = {};
        if (e->GetErrorMessage(buffer, 512))
            text = buffer;
        e->Delete();
    } catch (const std::exception& e) {
        text = CString(e.what());
    } catch (...) {
    }
    text.Trim();
    return text.IsEmpty() ? text : L": " + OneLineValue(text);
}

void WriteItemNotSaved(const CString& itemId, const CString& why)
{
    BeginItemDiagnostics();
    ReportDiagnostic(why);
    WriteItemTextFile(CString(), true);
    WriteItemReportFile(itemId, TakeItemDiagnostics());
}

LRESULT SendItemSaved(const CString& emlPath, const CString& htmlPath, int percent, int number, int total,
                      bool saved)
{
    CItemSavedRecord record = {};
    SetRecordText(record.emlPath, emlPath);
    SetRecordText(record.htmlPath, htmlPath);
    record.percent = percent;
    record.itemNumber = number;
    record.itemTotal = total;
    // 0 tells the converter that the item's files are incomplete (an attachment, the
    // .eml or the item text file could not be written).
    record.saved = saved ? 1 : 0;
    return SendReplyData(ENG_REP_ITEM_SAVED, &record, sizeof record);
}

void FillItemSummary(IDispatch* message, CItemSummaryRecord& record)
{
    bool read = IsItemRead(message);
    CString className = GetText(message, L"ClassName");
    SetRecordText(record.className, className);
    SetRecordText(record.sender, GetItemSenderText(message));
    record.unread = read ? 0 : 1;
    CString subject = GetItemSubjectText(message);
    SetRecordText(record.subject, subject);
    SetRecordText(record.dateText, DateToText(ReadItemDate(message)));
    SetRecordText(record.itemId, MessageId(message));

    CString joined;
    if (className == L"GW.MESSAGE.DOCUMENTREFERENCE") {
        joined = subject;
    } else {
        CStringArray names;
        GetAttachmentNames(message, names);
        for (INT_PTR i = 0; i < names.GetSize(); ++i) {
            // The HTML body and the MIME source are the item itself, not attachments to show.
            CString upper = names[i];
            upper.MakeUpper();
            if (upper.Left(8) == L"TEXT.HTM" || upper.Left(4) == L"MIME")
                continue;
            if (!joined.IsEmpty())
                joined += L";";
            joined += names[i];
            if (joined.GetLength() > ITEM_TEXT_LIMIT)
                break;
        }
    }
    LimitTextLength(joined);
    SetRecordText(record.attachmentNames, joined);
    RestoreItemRead(message, read);
}

void ProcessFolderItems(IDispatch* folder, int mode, bool sentItems)
{
    if (!folder)
        return;
    long kind = 0;
    CComDispatch::GetLong(folder, L"ObjType", kind);
    ComPtr<IDispatch> messages = Take(CComDispatch::GetObject(folder, L"Messages", IID_IGWMessages));
    long count = 0;
    if (!messages)
        ReportDiagnostic(L"QueryInterface Failed on IID_IGWMessages");
    if (!messages || !GetBoundedCount(messages.Get(), kMaxItems, count))
        return;
    int sent = 0;
    for (long i = 1; i <= count && !EngineStopRequested(); ++i) {
        int percent = ProgressPercent(i, count);
        // A failed lookup skips the index.
        CString thrown;
        ComPtr<IDispatch> entry = ReadFolderEntry(messages.Get(), i, thrown);
        if (!entry && mode == LOOP_MODE_SAVE) {
            // The folder lists an entry the client cannot read: it was meant to be migrated and
            // is not, so the converter hears of it (by its place, as nothing else of it is known)
            // rather than counting it with what the filters leave out.
            CString why;
            why.Format(L"the GroupWise client could not read entry %ld of the folder's %ld%s", i, count,
                       thrown.GetString());
            WriteItemNotSaved(CString(), why);
            ++sent;
            if (SendItemSaved(CString(), CString(), percent, sent, count, false) == 0)
                break;
            continue;
        }
        ComPtr<IDispatch> message;
        if (entry) {
            IDispatch* asMessage = nullptr;
            if (SUCCEEDED(entry->QueryInterface(IID_IGWMessage, reinterpret_cast<void**>(&asMessage))))
                message = Take(asMessage);
        }
        if (!message) {
            // Something that is not a message: the rest of the folder still counts.
            ReportDiagnostic(L"QueryInterface Failed on IID_IGWMessage");
            continue;
        }
        long box = 0;
        CComDispatch::GetLong(message.Get(), L"BoxType", box);
        if (sentItems ? box != 2 : (box == 2 && kind == FOLDER_TYPE_MAILBOX))
            continue;
        if (mode == LOOP_MODE_SAVE && !IsItemSelected(message.Get()))
            continue;
        if (mode == LOOP_MODE_LIST) {
            bool go = SendSummary(message, percent);
            if (!go)
                break;
            continue;
        }
        CString emlPath, htmlPath;
        BeginItemDiagnostics();
        bool saved = SaveItemGuarded(message.Get(), emlPath, htmlPath,
                                     [&](CString& text) { return ExportItem(message.Get(), emlPath, text, htmlPath); });
        ++sent;
        message.Reset();
        if (SendItemSaved(emlPath, htmlPath, percent, sent, count, saved) == 0)
            break;
    }
}

void ProcessTrashItems(int mode, const CString& itemId, CString& path, CString& text)
{
    ComPtr<IDispatch> entries = RefreshedTrashEntries();
    long count = 0;
    if (!entries || !GetBoundedCount(entries.Get(), kMaxItems, count) || count <= 0)
        return;
    for (long i = 0; i < count && !EngineStopRequested(); ++i) {
        int percent = ProgressPercent(i, count);
        // Any failure skips the entry; in a save the converter hears of the entry an error of
        // the client kept back.
        bool threw = false;
        CString thrown;
        ComPtr<IDispatch> message = ReadTrashEntry(entries.Get(), i + 1, threw, thrown);
        if (threw && mode == LOOP_MODE_SAVE && itemId.IsEmpty()) {
            CString why;
            why.Format(L"the GroupWise client could not read entry %ld of the trash's %ld%s", i + 1, count,
                       thrown.GetString());
            WriteItemNotSaved(CString(), why);
            if (SendItemSaved(CString(), CString(), percent, i + 1, count, false) == 0)
                break;
            continue;
        }
        if (!message)
            continue;
        if (mode == LOOP_MODE_SAVE && !IsItemSelected(message.Get()))
            continue;
        if (!itemId.IsEmpty()) {
            // The preview of one trash item: the larger of its MIME source (as .mht) and its
            // HTML body, and its plain body alone.
            if (MessageId(message.Get()) != itemId)
                continue;
            CString mimePath, htmlPath;
            SaveBodyAttachments(message.Get(), true, mimePath, text, htmlPath);
            path = (!mimePath.IsEmpty() && GetFileLength(mimePath) >= GetFileLength(htmlPath)) ? mimePath : htmlPath;
            return;
        }
        bool go;
        if (mode == LOOP_MODE_LIST) {
            go = SendSummary(message, percent);
        } else {
            CString emlPath, htmlPath;
            BeginItemDiagnostics();
            bool saved = SaveItemGuarded(message.Get(), emlPath, htmlPath, [&](CString& itemText) {
                return ExportSingleItem(message.Get(), true, emlPath, itemText);
            });
            message.Reset();
            go = SendItemSaved(emlPath, CString(), percent, i + 1, count, saved) != 0;
        }
        if (!go)
            break;
    }
}

void PreviewFolderItem(IDispatch* folder, const CString& itemId, CString& path, CString& text)
{
    path.Empty();
    text.Empty();
    ComPtr<IDispatch> messages = Take(CComDispatch::GetObject(folder, L"Messages", IID_IGWMessages));
    if (!messages) {
        ReportDiagnostic(L"QueryInterface Failed on IID_IGWMessages");
        return;
    }
    ComPtr<IDispatch> message = Take(CComDispatch::GetItemByKey(messages.Get(), itemId.Left(99), IID_IGWMessage));
    if (!message) {
        ReportDiagnostic(L"QueryInterface Failed on IID_IGWMessage");
        return;
    }
    ExportSingleItem(message.Get(), false, path, text);
}

void PreparePreview(const CString& folderKey, const CString& itemId, CString& path, CString& text)
{
    path.Empty();
    text.Empty();
    IDispatch* found = nullptr;
    if (FindFolderByKey(folderKey, &found) && found) {
        // Held so that an error from the client inside the preview still lets it go.
        ComPtr<IDispatch> folder = Take(found);
        PreviewFolderItem(folder.Get(), itemId, path, text);
        return;
    }
    if (folderKey == TRASH_FOLDER_KEY)
        ProcessFolderRequest(folderKey, path, text, itemId, LOOP_MODE_LIST);
}
