// The files of one exported item in the attachment folder ("temp\" in the
// engine's own folder): its MIME source as .eml, or an .eml assembled through CDO;
// its HTML body as .htm (or the MIME source as .mht for the preview); its
// other attachments; and "AttachmentNamesInfo.txt", which lists the
// attachments saved under GUID names with their own names (UTF-8).
#pragma once

#include "classlib/AfxColl.h"
#include "classlib/String.h"
#include "engine/EmlAssembly.h"

#include <oaidl.h>

// The attachment folder, with its trailing backslash.
CString AttachmentFolder();

// Each returns true when the item was exported completely; false when a part
// of it (an attachment, the .eml) could not be written. The files that could
// be written are there in either case.
bool ExportItem(IDispatch* message, CString& emlPath, CString& text, CString& htmlPath);
bool ExportSingleItem(IDispatch* message, bool withEml, CString& path, CString& text);
bool ExportMessageToEml(IDispatch* message, CString& path);

// False (and said in the item's report) when its HTML body or MIME source could not be saved.
bool SaveBodyAttachments(IDispatch* message, bool mhtForm, CString& mimePath, CString& body, CString& htmlPath);
// Appends the saved files with the names they carry in the message; false when
// one could not be saved (the others are still there).
bool SaveOtherAttachments(IDispatch* message, std::vector<EmlAttachmentFile>& files, const CString& documentName);
// Saves attachment `index` (0-based) into the attachment folder under the file
// name that `path` ends in; an embedded message becomes an .eml (`isMessage`)
// and a name that is not one plain file name a GUID + ".dat" name, either of
// which replaces `path`. Nothing is ever written outside the attachment folder.
// True when the file is there (an empty file is an empty attachment).
bool SaveAttachment(IDispatch* message, int index, CString& path, bool* isMessage = nullptr);

// A saved file holds data when it exists and is not empty, whatever its bytes (a binary file
// that starts with a text-mode end mark, or one of line breaks only, holds data too).
bool FileHasText(const CString& path);
ULONGLONG GetFileLength(const CString& path);
// The attachment name is the item's HTML body ("TEXT.HTM"...) or MIME source ("MIME." ...).
bool IsHtmlBodyName(const CString& name);
bool IsMimeSourceName(const CString& name);
// False for names that cannot be file names as they are.
bool IsUsableFileName(const CString& name);
