// What the item text carries after the header lines and before the body: the
// item's class and id, its delivered date, the sender's name, address and kind
// of address, every recipient with its kind of address, and the caller of a
// phone message. Each is a labelled line "Label : value"; a value
// the client does not give leaves its line out, so readers take a missing line
// as "not known".
#pragma once

#include "classlib/String.h"

#include <oaidl.h>

#include <vector>

struct ItemDetails {
    CString className;
    CString itemId;
    DATE delivered = 0;
    bool deliveredKnown = false;
    CString senderName;
    CString senderAddress;
    CString senderType;  // the address's EmailType; "NGW" is a GroupWise address
    // One per recipient, in collection order: "To", "CC" or "Bcc", a tab,
    // "internal" or "external", a tab, the display name, a tab, the address.
    std::vector<CString> recipients;
    CString caller, company, phone;  // phone messages
};

// True when the address type names GroupWise's own transport.
bool IsInternalAddressType(const CString& emailType);

// Reads the details of a message.
void ReadItemDetails(IDispatch* message, ItemDetails& details);

// The detail lines, each ending with CR LF.
CString BuildDetailLines(const ItemDetails& details);
