// The item loops: the messages of one GroupWise folder, or of the trash, in
// list mode (one item summary, 1137, per message) or save mode (one export
// and item-saved record, 1141, per selected message); and the preview of one
// item (1138). The closing 1139 belongs to the folder driver.
#pragma once

#include "classlib/String.h"
#include "engine/EngineProtocol.h"

#include <oaidl.h>

enum ItemLoopMode { LOOP_MODE_LIST = 0, LOOP_MODE_SAVE = 1 };

// Copies a text into a fixed record field, cut to fit with its terminator.
template <size_t N>
void SetRecordText(wchar_t (&field)[N], const CString& text)
{
    CopyFieldText(field, N, text.GetString(), static_cast<size_t>(text.GetLength()));
}

void ProcessFolderItems(IDispatch* folder, int mode, bool sentItems);
void FillItemSummary(IDispatch* message, CItemSummaryRecord& record);

// The trash in list or save mode, or, with an item id, the preview of that trash item (path of
// its larger body file and its plain body); sends no closing reply. Nothing is walked without a
// trash object.
void ProcessTrashItems(int mode, const CString& itemId, CString& path, CString& text);

void PreparePreview(const CString& folderKey, const CString& itemId, CString& path, CString& text);
void PreviewFolderItem(IDispatch* folder, const CString& itemId, CString& path, CString& text);

// Sends one item-saved record; returns the converter's answer.
LRESULT SendItemSaved(const CString& emlPath, const CString& htmlPath, int percent, int number, int total,
                      bool saved);

// Inside a catch: ": " and the text of the error being handled, or empty when it has none.
CString ThrownErrorText();
// Writes the item files of an item meant to be saved that was not: an empty item text and a
// report holding the reason (id may be empty when it is not known).
void WriteItemNotSaved(const CString& itemId, const CString& why);
