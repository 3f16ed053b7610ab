// iCalendar text of one calendar item (VEVENT) or task (VTODO).
#pragma once
#include <windows.h>

#include <string>

#include "ExportedItem.h"

namespace pipeline {

// 'uid' must be unique; 'stampUtc' is the DTSTAMP (creation time of the file).
std::string BuildCalendarText(const CExportedItem& item, const std::string& uid, const SYSTEMTIME& stampUtc);

// A fresh unique identifier ("{GUID}@gwmbox").
std::string NewCalendarUid();

}  // namespace pipeline
