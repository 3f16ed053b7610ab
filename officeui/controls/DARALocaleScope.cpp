/*
 * Switches the C run-time locale for the life of an object and computes the length of a month.
 */
#include "officeui/controls/DARALocaleScope.h"

#include <clocale>

CDARALocaleScope::CDARALocaleScope()
{
    // The name is copied below because the run-time may reuse its buffer on the next call.
    const wchar_t* current = ::_wsetlocale(LC_ALL, nullptr);
    m_strPrevious = current ? current : L"C";
    wchar_t language[100] = {}, country[100] = {};
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SENGLANGUAGE, language, 100);
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SENGCOUNTRY, country, 100);
    CString name = CString(language) + L"_" + country;
    // A run-time that does not know the name keeps its locale.
    m_bChanged = ::_wsetlocale(LC_ALL, name) != nullptr;
}

CDARALocaleScope::~CDARALocaleScope()
{
    if (m_bChanged)
        ::_wsetlocale(LC_ALL, m_strPrevious);
}

int DARADaysInMonth(int nMonth, int nYear)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12)
        return 0;
    // 2000 and 2024 give 29 days, 1900 gives 28.
    if (nMonth == 2 && nYear % 4 == 0 && (nYear % 100 != 0 || nYear % 400 == 0))
        return 29;
    return days[nMonth - 1];
}
