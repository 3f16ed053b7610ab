/*
 * Walks address books and turns their entries into text, which is either written to item files or
 * sent as replies, depending on the mode. ProcessContactsFolder and ProcessAddressBooks choose the
 * books, ProcessAddressBook goes through one book's entries, and groups are followed recursively.
 * Text ends up in EmitContactText, whose false result means that the reply was not accepted; it is
 * passed up and ends the walk of that book. Two texts are built side by side: plain for listing
 * and tagged for saving.
 */
#include "engine/ContactWalk.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/ClientMembers.h"
#include "engine/DispatchAccess.h"
#include "engine/EngineReply.h"
#include "engine/EngineState.h"
#include "engine/EngineUtil.h"
#include "engine/FolderTree.h"
#include "engine/ItemDetails.h"
#include "engine/ItemLoop.h"
#include "engine/ItemText.h"
#include "engine/ItemTextFile.h"
#include "groupwise/GwInterfaceIds.h"

#include <memory>
#include <string>

namespace {

const long kMaxEntries = 10000000;
// Groups may hold groups; a book whose groups hold each other must not stall the engine.
const int kMaxGroupDepth = 16;

CString EntryName(IDispatch* entry)
{
    return OneLineValue(GetText(entry, L"DisplayName"));
}

// The kind starts at 0, which counts as a single contact; 4 is the value the walks treat as a
// group.
long EntryKind(IDispatch* entry)
{
    long kind = 0;
    CComDispatch::GetLong(entry, L"ObjType", kind);
    return kind;
}

// The entry's own name, address and kind of address, ahead of its fields, so
// that a contact keeps them even when no field repeats them.
CString EntryLines(IDispatch* entry)
{
    CString lines;
    CString name = EntryName(entry);
    CString address = OneLineValue(GetText(entry, L"EmailAddress"));
    if (!name.IsEmpty())
        lines += L"<ITEM>Entry Display Name : " + name + L"</ITEM>\r\n";
    if (!address.IsEmpty()) {
        lines += L"<ITEM>Entry E-mail Address : " + address + L"</ITEM>\r\n";
        bool internal = IsInternalAddressType(GetText(entry, L"EmailType"));
        lines += CString(L"<ITEM>Entry Address Kind : ") + (internal ? L"internal" : L"external") + L"</ITEM>\r\n";
    }
    return lines;
}

// The book's name and the progress of the top-level entry being walked. Members of a group share
// it: for the third entry of ten, index is 2 and every saved member is reported as item 3 of 10.
struct WalkPlace {
    CString bookName;
    int mode;
    int percent;
    int index;
    int count;
};

// Returns true to go on, also when there was nothing to send, and false when a reply failed.
bool ProcessContactEntry(IDispatch* entry, const WalkPlace& at, CString& plain, CString& tagged, bool inGroup,
                         const CString& groupName);

// A group's contacts are exported under the group's name; in save mode each
// child group is walked the same way under its own name and then gets one item
// of its own, naming the group that holds it.
bool ProcessContactGroup(IDispatch* group, const WalkPlace& at, CString& plain, CString& tagged,
                         const CString& groupName, int depth)
{
    ComPtr<IDispatch> members = Take(CComDispatch::GetObject(group, L"GroupMembers", IID_IGWGroup));
    long count = 0;
    // A group whose members cannot be read is passed over without ending the walk.
    if (!members || !GetBoundedCount(members.Get(), kMaxEntries, count))
        return true;
    // A top-level group has depth 0, so sixteen levels (0 to 15) are opened. A group refused here
    // still returns true, and in save mode its parent still writes the item that names it.
    if (depth >= kMaxGroupDepth) {
        ReportDiagnostic(L"Address-book groups nest too deeply.");
        return true;
    }
    for (long j = 1; j <= count; ++j) {
        ComPtr<IDispatch> member = Take(CComDispatch::GetItem(members.Get(), j, IID_IGWGroupMember));
        if (!member)
            continue;
        // Fresh for each member, because the field lines are appended and the emptiness tests must
        // see this member alone.
        CString a, b;
        CString memberName = EntryName(member.Get());
        bool go = true;
        if (EntryKind(member.Get()) == 4) {
            if (at.mode == LOOP_MODE_SAVE) {
                go = ProcessContactGroup(member.Get(), at, a, b, memberName, depth + 1);
                if (go) {
                    CString t = L"<ITEM>Group Name : " + groupName + L"</ITEM>\r\n" + L"<ITEM>Child Group Name : " +
                                memberName + L"</ITEM>\r\n";
                    go = EmitContactText(t, t, at.bookName, at.mode, at.percent, at.index, at.count);
                }
            } else {
                // Outside save mode a child group is listed by name only and is not opened.
                a = L"Group :" + memberName + L"\r\n";
            }
        } else {
            go = ProcessContactEntry(member.Get(), at, a, b, true, groupName);
        }
        // Only the plain text is gathered for the caller. In save mode the members have already
        // been sent one by one.
        plain += a + L"\r\n";
        if (!go)
            return false;
    }
    return true;
}

bool ProcessContactEntry(IDispatch* entry, const WalkPlace& at, CString& plain, CString& tagged, bool inGroup,
                         const CString& groupName)
{
    ComPtr<IDispatch> fields = Take(CComDispatch::GetObject(entry, L"Fields", IID_IGWFields));
    if (fields)
        AppendContactFields(fields.Get(), plain, tagged);
    if (at.mode == LOOP_MODE_SAVE) {
        // An entry without fields still has a name and an address worth keeping.
        CString own = EntryLines(entry);
        // Here plain holds field lines only, so this drops an entry that has neither fields nor a
        // name or address.
        if (plain.IsEmpty() && own.IsEmpty())
            return true;
        tagged = L"<ITEM>Group Name : " + groupName + L"</ITEM>\r\n" + own + tagged;
        // The tagged text goes in twice because EmitContactText drops an item whose plain text is
        // empty, as it is for an entry without fields.
        return EmitContactText(tagged, tagged, at.bookName, at.mode, at.percent, at.index, at.count);
    }
    if (plain.IsEmpty()) {
        // An entry without fields is listed by its own name and address, as it is saved.
        plain = EntryLines(entry);
        plain.Replace(L"<ITEM>", L"");
        plain.Replace(L"</ITEM>", L"");
    }
    // A group member's text is left in plain for the group's walk to gather and send as part of
    // one text.
    if (plain.IsEmpty() || inGroup)
        return true;
    return EmitContactText(plain, tagged, at.bookName, at.mode, at.percent, at.index, at.count);
}

ComPtr<IDispatch> BookInterface(IDispatch* book)
{
    ComPtr<IDispatch> typed = Take(CComDispatch::Query(book, IID_IGWCAddressBook));
    if (!typed)
        ReportDiagnostic(L"QueryInterface on IID_IGWCAddressBook");
    return typed;
}

}  // namespace

// Appends one line per field to both texts, the tagged one wrapped in ITEM tags. Fields that
// cannot be fetched are skipped; one whose value cannot be read keeps its name with an empty
// value.
void AppendContactFields(IDispatch* fields, CString& plain, CString& tagged)
{
    long count = 0;
    if (!GetBoundedCount(fields, kMaxEntries, count))
        return;
    for (long i = 1; i <= count; ++i) {
        ComPtr<IDispatch> field = Take(CComDispatch::GetItem(fields, i, IID_IGWField));
        if (!field)
            continue;
        std::wstring value;
        VARIANT v;
        if (SUCCEEDED(CComDispatch::GetProperty(field.Get(), L"Value", &v))) {
            CComDispatch::VariantToString(v, value);
            VariantClear(&v);
        }
        // A line break inside a value would start a line of its own in the item text.
        CString line = OneLineValue(GetText(field.Get(), L"Name")) + L" : " + OneLineValue(ToCString(value));
        plain += line + L"\r\n";
        tagged += L"<ITEM>" + line + L"</ITEM>\r\n";
    }
}

// Save mode writes the tagged text to the item file and reports it; other modes send the plain
// text in a reply record and ignore the tagged one. Empty plain text sends nothing and counts as
// success.
bool EmitContactText(const CString& plain, const CString& tagged, const CString& bookName, int mode, int percent,
                     int index, int count)
{
    if (plain.IsEmpty())
        return true;
    if (mode == LOOP_MODE_SAVE) {
        CString text = L"ITEM TYPE - CONTACT\r\nCreation Date : \r\nRead Status : \r\nFrom : \r\nTo : \r\nCC : \r\n"
                       L"Bcc : \r\nSubject : \r\n<ITEM>Address Book Name : " +
                       bookName + L"</ITEM>\r\n" + tagged;
        bool written = WriteItemTextFile(text);
        // A failed write is passed on in the reply and does not itself stop the walk; only a reply
        // result of 0 does. The index counts from 0, the reported number from 1.
        return SendItemSaved(CString(), CString(), percent, index + 1, count, written) != 0;
    }
    CContactTextRecord& record = ClearedReplyRecord<CContactTextRecord>();
    CString text = L"Address Book Name : " + bookName + L"\r\n\r\n" + plain;
    LimitTextLength(text);
    SetRecordText(record.text, text);
    record.percent = percent;
    return SendReplyData(ENG_REP_CONTACT_TEXT, &record, sizeof(CContactTextRecord)) != 0;
}

void ProcessAddressBook(IDispatch* book, const CString& bookName, int mode)
{
    ComPtr<IDispatch> entries = Take(CComDispatch::GetObject(book, L"AddressBookEntries", IID_IGWAddressBookEntries));
    long count = 0;
    if (!entries || !GetBoundedCount(entries.Get(), kMaxEntries, count)) {
        ReportDiagnostic(L"QueryInterface on IID_IGWAddressBookEntries");
        return;
    }
    // The option bars saving only; listing goes on without it.
    if (mode == LOOP_MODE_SAVE && !EngineState().m_saveOptions.includeContacts)
        return;
    // A stop request is looked at between entries, so this loop does not break off a group half
    // way.
    for (long i = 0; i < count && !EngineStopRequested(); ++i) {
        int percent = ProgressPercent(i, count);
        // Entries may be null: skip them rather than trust the count.
        ComPtr<IDispatch> entry = Take(CComDispatch::GetItem(entries.Get(), i + 1, IID_IGWAddressBookEntry));
        if (!entry)
            continue;
        CString name = EntryName(entry.Get());
        CString plain, tagged;
        WalkPlace at{OneLineValue(bookName), mode, percent, static_cast<int>(i), static_cast<int>(count)};
        if (EntryKind(entry.Get()) == 4) {
            if (!ProcessContactGroup(entry.Get(), at, plain, tagged, name, 0))
                return;
            // In list mode the group goes out as one text with its members below its name. In save
            // mode a top-level group gets no item of its own, only its members and child groups
            // do.
            if (mode == LOOP_MODE_LIST &&
                !EmitContactText(L"Group Name : " + name + L"\r\n" + plain, tagged, at.bookName, mode, percent,
                                 at.index, at.count))
                return;
        } else if (!ProcessContactEntry(entry.Get(), at, plain, tagged, false, CString())) {
            return;
        }
    }
}

void ProcessContactsFolder(IDispatch* folder, int mode)
{
    IDispatch* account = EngineState().m_account;
    if (!account)
        return;
    ComPtr<IDispatch> book = Take(CComDispatch::GetObject(folder, L"ContactsAddressBook", IID_IDispatch));
    // The folder's own book comes first; the account's is the fallback, and a client without that
    // member is noted.
    if (!book)
        book = Take(GetClientObject(account, L"ContactsAddressBook", IID_IDispatch));
    ComPtr<IDispatch> typed = book ? BookInterface(book.Get()) : ComPtr<IDispatch>();
    if (!typed)
        return;
    ProcessAddressBook(typed.Get(), GetText(typed.Get(), L"Name"), mode);
}

// Has three uses: without matchByKey every book is walked; with it and names, the names are
// collected; with it and no names, the book whose key equals folderKey is walked. True means the
// list of books could be read, even if no key matched or a walk ended early.
bool ProcessAddressBooks(int mode, bool matchByKey, CStringArray* names, const CString& folderKey)
{
    IDispatch* account = EngineState().m_account;
    if (!account)
        return false;
    ComPtr<IDispatch> books = Take(CComDispatch::GetObject(account, L"AddressBooks", IID_IGWAddressBooks));
    long count = 0;
    if (!books || !GetBoundedCount(books.Get(), kMaxEntries, count)) {
        ReportDiagnostic(L"QueryInterface on IID_IGWAddressBooks");
        return false;
    }
    for (long i = 1; i <= count && !EngineStopRequested(); ++i) {
        ComPtr<IDispatch> book = Take(CComDispatch::GetItem(books.Get(), i, IID_IGWCAddressBook));
        if (!book) {
            ReportDiagnostic(L"QueryInterface on IID_IGWCAddressBook");
            // Unlike a missing entry, a missing book ends the loop; what was done before it
            // stands.
            break;
        }
        CString name = GetText(book.Get(), L"Name");
        if (!matchByKey) {
            ProcessAddressBook(book.Get(), name, mode);
            continue;
        }
        // The blank stands in for an empty name both in the collected names and in the key
        // comparison, so the two agree.
        if (name.IsEmpty())
            name = L" ";
        if (names) {
            // The folder tree's use: the names, nothing walked.
            names->Add(name);
            continue;
        }
        // A book named Work matches the address-books key followed by \Work\. The first match ends
        // the search, so a second book of the same name is not reached.
        if (folderKey == CString(ADDRESS_BOOKS_KEY) + L"\\" + name + L"\\") {
            ProcessAddressBook(book.Get(), name, mode);
            break;
        }
    }
    return true;
}
