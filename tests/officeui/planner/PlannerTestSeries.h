// A daily series from 1 March 2023 for the planner model's tests.
#pragma once

#include "officeui/planner/DARAAppointment.h"
#include "officeui/planner/DARARecurrence.h"
#include "officeui/planner/DARARecurrenceRule.h"

// Makes the appointment the pattern of a daily series from 1 March 2023,
// each occurrence from `start` to `finish` after its day's midnight.
inline void MakeDailyPattern(CDARAAppointment& pattern, const COleDateTimeSpan& start, const COleDateTimeSpan& finish)
{
    CDARARecurrenceRuleDaily rule;
    rule.SetDateStart(COleDateTime(2023, 3, 1, 0, 0, 0));
    rule.SetTimeStart(start);
    rule.SetTimeFinish(finish);
    auto* recurrence = new CDARARecurrence;
    recurrence->SetRule(&rule);
    pattern.SetRecurrence(recurrence);
}
