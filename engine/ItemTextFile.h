// The item text: labelled lines that describe one GroupWise item (type,
// dates, read state, sender, recipients, subject, type-specific dates and
// place, body). Written for every exported item to "11comtextjj.t" in the
// engine's temporary folder, and shown as the preview text.
#pragma once

#include "classlib/String.h"

#include <oaidl.h>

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
CString DateToText(DATE date);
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
// Replaces the item text file with the text (UTF-16LE, no byte-order mark);
// false when it could not be written completely.
bool WriteItemTextFile(const CString& text);
