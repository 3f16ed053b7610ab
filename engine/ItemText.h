// Texts that the item side takes from a GroupWise message: the sender text,
// the attachment names, and the cut that keeps long texts inside a record field.
#pragma once

#include "classlib/AfxColl.h"
#include "classlib/String.h"

#include <oaidl.h>

// The from-text; with the sender's address as "from<address>" when the
// from-text has no '@'; "address<address>" when only the address is known.
CString GetItemSenderText(IDispatch* message);

// Appends the names of the message's attachments, in collection order; an
// attachment that cannot be opened is left out.
void GetAttachmentNames(IDispatch* message, CStringArray& names);

// An attachment's own name; empty when it has none or it cannot be read.
CString GetAttachmentName(IDispatch* attachment);

// Longest text that fits, with its terminator, into a 65536-unit record field.
enum { ITEM_TEXT_LIMIT = 65535 };
void LimitTextLength(CString& text);
