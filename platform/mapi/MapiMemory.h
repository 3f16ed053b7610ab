// MAPI's memory convention: a buffer from MAPIAllocateBuffer heads a chain
// to which MAPIAllocateMore links further blocks; one MAPIFreeBuffer of the
// head frees the whole chain.
#pragma once
#include "MapiHeaders.h"

namespace mapi {

SCODE AllocateBuffer(ULONG size, void** out);
SCODE AllocateMore(ULONG size, void* parent, void** out);
ULONG FreeBuffer(void* buffer);

// Copies a NUL-terminated text into memory linked to `parent`.
char* CopyString(const char* text, void* parent);
wchar_t* CopyWideString(const wchar_t* text, void* parent);
// Copies a property value (its tag and data) into `target`, with every
// pointed-to block linked to `parent`.
SCODE CopyPropValue(const SPropValue& source, SPropValue& target, void* parent);

}  // namespace mapi
