// An .eml for an item that has no MIME source of its own, built with the
// platform's CDO message object and written through an ADO stream.
#pragma once

#include "classlib/AfxColl.h"
#include "classlib/String.h"

#include <oaidl.h>

#include <vector>

struct EmlHeaderTexts {
    CString bcc, cc, from, subject, to;
    DATE date = 0;  // the item's date; 0: none
};

// A file to attach, and the name it carries in the message when that is not
// the file's own name (an attachment whose name cannot be a file name).
struct EmlAttachmentFile {
    CString path;
    CString ownName;
    CString displayName;     // the name the item gives it (an embedded message: as listed)
    bool isMessage = false;  // an embedded message exported as .eml
};

// Writes folder + a new GUID text + ".eml". Attaches the files that exist (an
// attached .eml is attached from a copy named after its own subject); a file
// that is missing or cannot be attached is left out and makes `complete`
// false. Returns the .eml path, or empty when no message could be written.
CString AssembleEmlWithCdo(const CString& folder, const CString& htmlPath, const CString& body,
                           const EmlHeaderTexts& headers, const std::vector<EmlAttachmentFile>& files,
                           bool& complete);

// Lets go of the CDO and ADO class factories kept between items; called before
// the COM initialisation they were found under ends.
void ReleaseCdoClassFactories();

// A CDO message loaded from the file through an ADO stream; null when it
// cannot be opened or read as a message. The caller releases it.
IDispatch* OpenEmlAsMessage(const CString& path);
// The subject of an .eml file, or "MESSAGE" when it cannot be read as one.
CString GetEmlSubject(const CString& path);

// Replaces what a file name cannot hold (control characters included), keeps
// device names from being names, and bounds the length.
CString MakeFileNameSafe(const CString& text);
// The folder of `path` (with its last "\") + name + extension, the name cut so
// that the whole path stays within MAX_PATH - 1 characters: the extension survives.
CString BuildSiblingPath(const CString& path, const CString& name, const CString& extension);
// The HTML file's lines joined as text, their line breaks kept (a <pre> block or words at a
// line end must not run together): decoded by its byte-order mark or declared charset (UTF-8,
// else the ANSI code page, when none); a declared charset is changed to utf-8 to match the
// decoded text. Empty when unreadable.
CString ReadTextFileJoined(const CString& path);

// Longest file name the export gives a file of its own.
enum { EXPORT_NAME_LIMIT = 120 };
