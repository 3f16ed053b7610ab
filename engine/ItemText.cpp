/*
 * Reads the sender and the attachment names of a GroupWise message through its IDispatch
 * properties, leaving out what cannot be had, and cuts long texts to the record limit.
 */
#include "engine/ItemText.h"

#include "classlib/ComDispatch.h"
#include "classlib/ComSupport.h"
#include "engine/DispatchAccess.h"
#include "groupwise/GwInterfaceIds.h"

namespace {

// GroupWise counts come from outside; an attachment list longer than this is
// not a real one, and walking it would only stall the engine.
const long kMaxAttachments = 100000;

}  // namespace

CString GetItemSenderText(IDispatch* message)
{
    if (!message)
        return CString();
    std::wstring from;
    CComDispatch::GetString(message, L"FromText", from);
    CString a(from.c_str(), static_cast<int>(from.size()));
    // An '@' anywhere counts as an address already present, so the Sender object is not fetched.
    if (a.Find(L'@') >= 0)
        return a;

    CString b;
    ComPtr<IDispatch> sender = Take(CComDispatch::GetObject(message, L"Sender", IID_IGWAddress));
    std::wstring email;
    if (sender && CComDispatch::GetString(sender.Get(), L"EmailAddress", email))
        b = CString(email.c_str(), static_cast<int>(email.size()));

    if (!a.IsEmpty() && !b.IsEmpty())
        return a + L"<" + b + L">";
    if (!a.IsEmpty())
        return a;
    if (!b.IsEmpty())
        return b + L"<" + b + L">";
    return CString();
}

void GetAttachmentNames(IDispatch* message, CStringArray& names)
{
    if (!message)
        return;
    ComPtr<IDispatch> attachments = Take(CComDispatch::GetObject(message, L"Attachments", IID_IGWAttachments));
    long count = 0;
    if (!attachments || !GetBoundedCount(attachments.Get(), kMaxAttachments, count) || count == 0)
        return;
    // The collection counts from 1, so count itself is the last index.
    for (long i = 1; i <= count; ++i) {
        ComPtr<IDispatch> attachment = Take(CComDispatch::GetItem(attachments.Get(), i, IID_IGWAttachment));
        if (!attachment)
            continue;
        // An unreadable name is still added, as an empty string; only unopened attachments shift
        // later positions.
        names.Add(GetAttachmentName(attachment.Get()));
    }
}

CString GetAttachmentName(IDispatch* attachment)
{
    // A name that cannot be read is an empty name.
    return GetText(attachment, L"DisplayName");
}

void LimitTextLength(CString& text)
{
    // FillItemSummary stops joining names just past the limit and relies on this cut.
    if (text.GetLength() > ITEM_TEXT_LIMIT)
        text = text.Left(ITEM_TEXT_LIMIT);
}
