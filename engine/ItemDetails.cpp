/*
 * Reads a message's details over COM into one struct, then turns that struct into labelled text
 * lines. ReadItemDetails does the reading and BuildDetailLines needs only the filled struct, so
 * the message plays no part in formatting. Values the client does not give stay empty, and AddLine
 * drops them. Recipients are joined into tab-separated strings while being read, so their fields
 * are cleaned at that point.
 */
#include "engine/ItemDetails.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/DispatchAccess.h"
#include "engine/ItemFilters.h"
#include "engine/ItemTextFile.h"
#include "groupwise/GwInterfaceIds.h"

namespace {

// A value that sits between tabs on one line.
CString FieldValue(const CString& value)
{
    CString field = OneLineValue(value);
    // A tab inside a display name would shift the address into the wrong column.
    field.Replace(L'\t', L' ');
    field.Trim();
    return field;
}

CString TargetName(long target)
{
    switch (target) {
    case 0:
        return L"To";
    case 1:
        return L"CC";
    case 2:
        return L"Bcc";
    }
    return CString();
}

void ReadRecipients(IDispatch* message, std::vector<CString>& out)
{
    ForEachRecipient(message, [&](IDispatch* recipient, long target) {
        CString kind = TargetName(target);
        // Leaves out this recipient only; the walk goes on with the next.
        if (kind.IsEmpty())
            return;
        CString type = GetText(recipient, L"EmailType");
        out.push_back(kind + L"\t" + (IsInternalAddressType(type) ? L"internal" : L"external") + L"\t" +
                      FieldValue(GetText(recipient, L"DisplayName")) + L"\t" +
                      FieldValue(GetText(recipient, L"EmailAddress")));
    });
}

void AddLine(CString& text, const wchar_t* label, const CString& value)
{
    if (!value.IsEmpty())
        text += CString(label) + L" : " + OneLineValue(value) + L"\r\n";
}

}  // namespace

bool IsInternalAddressType(const CString& emailType)
{
    // "ngw" matches too; an empty type counts as external.
    return emailType.CompareNoCase(L"NGW") == 0;
}

void ReadItemDetails(IDispatch* message, ItemDetails& details)
{
    // Recipients are appended, so a reused struct would otherwise keep those of the previous item.
    details = ItemDetails();
    if (!message)
        return;
    details.className = GetText(message, L"ClassName");
    details.itemId = GetText(message, L"MessageID");
    // The date may be read and still be unset; test the flag, not the value.
    details.deliveredKnown =
        CComDispatch::GetDate(message, L"DeliveredDate", details.delivered) && IsItemDateSet(details.delivered);
    ComPtr<IDispatch> sender = Take(CComDispatch::GetObject(message, L"Sender", IID_IGWAddress));
    if (sender) {
        details.senderName = GetText(sender.Get(), L"DisplayName");
        details.senderAddress = GetText(sender.Get(), L"EmailAddress");
        details.senderType = GetText(sender.Get(), L"EmailType");
    }
    ReadRecipients(message, details.recipients);
    // Also true for longer dotted names such as "GW.MESSAGE.PHONE.X".
    if (IsItemClass(details.className, L"GW.MESSAGE.PHONE")) {
        details.caller = GetText(message, L"Caller");
        details.company = GetText(message, L"Company");
        details.phone = GetText(message, L"PhoneNumber");
    }
}

CString BuildDetailLines(const ItemDetails& details)
{
    CString text;
    AddLine(text, L"Item Class", details.className);
    AddLine(text, L"Item ID", details.itemId);
    if (details.deliveredKnown)
        AddLine(text, L"Delivered Date", DateToText(details.delivered));
    AddLine(text, L"Sender Name", details.senderName);
    AddLine(text, L"Sender Address", details.senderAddress);
    // Without this check, an item with no sender would be listed as having an external one.
    if (!details.senderAddress.IsEmpty())
        AddLine(text, L"Sender Address Kind",
                IsInternalAddressType(details.senderType) ? CString(L"internal") : CString(L"external"));
    for (const CString& recipient : details.recipients)
        AddLine(text, L"Recipient", recipient);
    AddLine(text, L"Caller", details.caller);
    AddLine(text, L"Company", details.company);
    AddLine(text, L"Phone Number", details.phone);
    return text;
}
