// The files of one exported item in the attachment folder (the engine's
// "Temp\temp\"): its MIME source as .eml, or an .eml assembled through CDO;
// its HTML body as .htm (or the MIME source as .mht for the preview); its
// other attachments; and "AttachmentNamesInfo.txt", which lists the
// attachments saved under GUID names with their own names (UTF-8).
#pragma once

#include "classlib/AfxColl.h"
#include "classlib/String.h"

#include <oaidl.h>

// The attachment folder, with its trailing backslash.
CString AttachmentFolder();

// Each returns true when the item was exported completely; false when a part
// of it (an attachment, the .eml) could not be written. The files that could
// be written are there in either case.
bool ExportItem(IDispatch* message, CString& emlPath, CString& text, CString& htmlPath);
bool ExportSingleItem(IDispatch* message, bool withEml, CString& path, CString& text);
bool ExportMessageToEml(IDispatch* message, CString& path);

void SaveBodyAttachments(IDispatch* message, bool mhtForm, CString& mimePath, CString& body, CString& htmlPath);
// Appends the paths of the saved files; false when one could not be saved.
bool SaveOtherAttachments(IDispatch* message, CStringArray& files, const CString& documentName);
// Saves attachment `index` (0-based) to `path`; an embedded message becomes an
// .eml and an unusable name a GUID + ".dat" name, either of which replaces
// `path`. True when the file is there and not empty.
bool SaveAttachment(IDispatch* message, int index, CString& path);

// An attachment counts as saved when its file exists and is not empty.
bool FileIsSaved(const CString& path);
ULONGLONG GetFileLength(const CString& path);
// The attachment name is the item's HTML body ("TEXT.htm") or MIME source ("MIME." ...).
bool IsHtmlBodyName(const CString& name);
bool IsMimeSourceName(const CString& name);
// False for names that cannot be file names as they are.
bool IsUsableFileName(const CString& name);
