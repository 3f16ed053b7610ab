// The item text: labelled lines that describe one GroupWise item (type,
// dates, read state, sender, recipients, subject, type-specific dates and
// place, body). Written for every exported item to "11comtextjj.t" in the
// engine's temporary folder, and shown as the preview text.
#pragma once

#include "classlib/String.h"

#include <oaidl.h>

#include <functional>

struct MailItemInfo {
    bool read = false;
    DATE created = 0;
    CString to, cc, bcc, from, subject;
};

struct TaskItemInfo : MailItemInfo {
    DATE start = 0;
    DATE due = 0;
};

struct AppointmentItemInfo : MailItemInfo {
    DATE start = 0;
    DATE end = 0;
    CString place;
};

CString GetItemSubjectText(IDispatch* message);
CString GetItemBodyText(IDispatch* message);
bool IsItemRead(IDispatch* message);
// Writes the read state back, so that reading an item never marks it read.
void RestoreItemRead(IDispatch* message, bool read);
CString ReadStatusText(bool read);
// The date as the platform writes a variant date; empty for a date that is not set.
CString DateToText(DATE date);
bool IsItemDateSet(DATE date);
// The item's creation date; 0 when it has none.
DATE ReadItemDate(IDispatch* message);
// The same date; false when it cannot be read.
bool ReadItemDate(IDispatch* message, DATE& date);
// Calls visit with each recipient the message's collection gives and its target type (-1 when unread).
void ForEachRecipient(IDispatch* message, const std::function<void(IDispatch*, long)>& visit);
// Each recipient followed by ";": To (target 0), CC (1), Bcc (2).
void CollectRecipients(IDispatch* message, CString& to, CString& cc, CString& bcc);

void ReadMailInfo(IDispatch* message, MailItemInfo& info);
void ReadTaskInfo(IDispatch* message, TaskItemInfo& info);
void ReadAppointmentInfo(IDispatch* message, AppointmentItemInfo& info);

// Header lines from "Creation Date" on, each ending with CR LF. Values are
// kept on their line: a CR or LF inside a value becomes a blank.
CString BuildMailHeader(const MailItemInfo& info);
CString BuildTaskHeader(const TaskItemInfo& info);
CString BuildAppointmentHeader(const AppointmentItemInfo& info);

// The whole item text: type line, header lines, the detail lines (see
// ItemDetails.h), "Body : " and the body.
CString BuildItemText(IDispatch* message, bool read, const CString& body);

// A value as it may stand on one line of the item text.
CString OneLineValue(const CString& value);

// Path of the item text file.
CString ItemTextFilePath();
// Replaces the item text file with the text (UTF-16LE, no byte-order mark) and
// removes the last item's report, unless this item's report follows (it replaces the
// last one, or removes it when it cannot be written); false when the text could not
// be written completely.
bool WriteItemTextFile(const CString& text, bool reportFollows = false);

// Path of the item report, written beside the item text file for every exported item:
// "Id : " and the item's GroupWise id, then one "Missing : " line for each part of the
// item that could not be exported (UTF-16LE, CR LF lines).
CString ItemReportFilePath();
bool WriteItemReportFile(const CString& itemId, const CString& problems);
