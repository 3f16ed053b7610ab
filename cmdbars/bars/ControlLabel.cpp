/*
 * Registers the label class for serialization and builds captions in which only the number can
 * hold an access key: "A&B" with 3 gives "&3 A&&B".
 */
#include "cmdbars/bars/ControlLabel.h"

IMPLEMENT_SERIAL(CTKPControlLabel, CTKPControl, VERSIONABLE_SCHEMA | 16)

CString TKPNumberedCaption(const CString& title, int number)
{
    CString text(title);
    text.Replace(L"&", L"&&");
    CString caption;
    if (number == 0)
        caption = text;
    else if (number >= 1 && number <= 9)
        caption.Format(L"&%i %s", number, static_cast<LPCWSTR>(text));
    else if (number == 10)
        caption.Format(L"1&0 %s", static_cast<LPCWSTR>(text));
    else
        caption.Format(L"%i %s", number, static_cast<LPCWSTR>(text));
    return caption;
}
