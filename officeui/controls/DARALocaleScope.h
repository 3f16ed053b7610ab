// Date helpers shared by the date field, the calendar and its month list.
#pragma once

#include "classlib/Afx.h"

// For its lifetime, switches the C run-time locale to the user's language
// and country, so that month and day names come out in the user's language;
// the previous locale comes back at the end.
class CDARALocaleScope {
public:
    CDARALocaleScope();
    ~CDARALocaleScope();
    CDARALocaleScope(const CDARALocaleScope&) = delete;
    CDARALocaleScope& operator=(const CDARALocaleScope&) = delete;

private:
    CString m_strPrevious;
    BOOL m_bChanged = FALSE;
};

// Days of a month (1-12) by the Gregorian rule; 0 for a month out of range.
int DARADaysInMonth(int nMonth, int nYear);
