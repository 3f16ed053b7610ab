// iCalendar text of one calendar item (VEVENT) or task (VTODO): its start and
// end (or due) times, the item's local times without a zone mark, its place,
// text and subject.
#pragma once
#include <windows.h>

#include <string>

#include "ExportedItem.h"

namespace pipeline {

// 'uid' must be unique; 'stampUtc' is the DTSTAMP (creation time of the file).
std::string BuildCalendarText(const CExportedItem& item, const std::string& uid, const SYSTEMTIME& stampUtc);

// A fresh unique identifier ("{GUID}@gwmbox").
std::string NewCalendarUid();
// The item's identifier: made from its GroupWise item id, so that a second run
// or a second migration gives the same one; a fresh one when the id is unknown.
std::string CalendarUid(const CExportedItem& item);

}  // namespace pipeline
