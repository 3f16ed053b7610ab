// A grid cell holding a fraction shown as a percentage ("25 %"); its editor
// takes a plain number in percent, with or without a trailing percent sign,
// and stores it back as a fraction limited to a maximum.
#pragma once

#include "officeui/grid/DARAGridItem.h"

class CDARAGridPercentItem : public CDARAGridItem {
    DECLARE_DYNCREATE(CDARAGridPercentItem)
public:
    CDARAGridPercentItem() = default;

    // The percentage of the item's own value, drawn and put into the
    // editor; a value that cannot be read as a number shows as an empty text.
    CString FormatItem() override;
    // A text that is no number, or a negative one, is refused (FALSE) and
    // the value stays.
    BOOL ApplyEditorText() override;

    void SetMaximum(double dblMaximum) { m_dblMaximum = dblMaximum; }
    void SetDecimals(int nDecimals) { m_nDecimals = nDecimals; }

    // Reads a number: spaces anywhere, one leading sign, '.' or ',' as the
    // decimal separator, up to 15 significant digits.
    static BOOL ReadNumber(LPCWSTR lpszText, double& dblValue);

private:
    BOOL ReadValue(double& dblValue) const;

    double m_dblMaximum = 1.0;
    int m_nDecimals = 0;
};
