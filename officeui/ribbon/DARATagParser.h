// Reads the library's tag-text descriptions (the 2007 look's style and the
// ribbon description): trees of <NAME>inner text</NAME> elements, cut out one
// at a time and converted to typed values. A missing element is never an
// error: a reader returns FALSE and leaves its output as the caller preset it.
#pragma once

#include "officeui/controls/DARAToolTipParams.h"
#include "officeui/foundation/DARAControlRenderer.h"

struct CDARAGridColorData {
    COLORREF m_clrBackground = (COLORREF)-1;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrGradient = (COLORREF)-1;
    int m_nGradientAngle = 90;
    COLORREF m_clrBorder = (COLORREF)-1;
};

struct CDARAGridColors {
    COLORREF m_clrBackground = (COLORREF)-1;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrHeader = (COLORREF)-1;
    CDARAGridColorData m_EvenColors;
    CDARAGridColorData m_OddColors;
    CDARAGridColorData m_GroupColors;
    CDARAGridColorData m_GroupSelColors;
    CDARAGridColorData m_SelColors;
    CDARAGridColorData m_HeaderColors;
    CDARAGridColorData m_HeaderSelColors;
    CDARAGridColorData m_OffsetColors;
    COLORREF m_clrHorzLine = (COLORREF)-1;
    COLORREF m_clrVertLine = (COLORREF)-1;
    COLORREF m_clrPreviewText = (COLORREF)-1;
};

class CDARATagParser : public CObject {
public:
    explicit CDARATagParser(LPCTSTR lpszBuffer = nullptr);
    ~CDARATagParser() override;

    void SetBuffer(LPCTSTR lpszBuffer);
    const CString& GetBuffer() const { return m_strBuffer; }
    // 8-bit text in the ANSI code page from the current resource module.
    BOOL LoadFromResource(LPCTSTR lpszResourceName, LPCTSTR lpszResourceType);
    BOOL ExtractTag(LPCTSTR lpszName, CString& strValue);
    // Whether elements are looked up only at this text's own level, so that
    // one nested in another element never stands in for a missing one.
    void SetOwnLevelOnly(BOOL bOwnLevelOnly) { m_bOwnLevelOnly = bOwnLevelOnly; }
    BOOL IsOwnLevelOnly() const { return m_bOwnLevelOnly; }

    BOOL ReadString(const CString& strName, CString& value);
    BOOL ReadBool(const CString& strName, BOOL& value);
    BOOL ReadInt(const CString& strName, int& value);
    BOOL ReadSize(const CString& strName, SIZE& value);
    BOOL ReadRect(const CString& strName, RECT& value);
    BOOL ReadColor(const CString& strName, COLORREF& value);
    BOOL ReadFont(const CString& strName, LOGFONT& value);
    BOOL ReadImage(const CString& strName, CDARAImageStrip& value, LPCTSTR lpszResName);
    BOOL ReadControlRendererParams(const CString& strName, CDARAControlRendererParams& value);
    BOOL ReadControlRenderer(const CString& strName, CDARAControlRenderer& value, LPCTSTR lpszResName);
    BOOL ReadToolTipParams(const CString& strName, CDARAToolTipParams& value);
    BOOL ReadGridColorData(const CString& strName, CDARAGridColorData& value);
    BOOL ReadGridColors(const CString& strName, CDARAGridColors& value);

    static BOOL ParseColor(const CString& strItem, COLORREF& value);
    static BOOL ParsePoint(const CString& strItem, POINT& value);
    static BOOL ParseSize(const CString& strItem, SIZE& value);
    static BOOL ParseRect(const CString& strItem, RECT& value);
    static BOOL ParseFont(const CString& strItem, LOGFONT& value);
    static BOOL ParseImage(const CString& strItem, CDARAImageStrip& value, LPCTSTR lpszResName);
    static BOOL ParseControlRendererParams(const CString& strItem, CDARAControlRendererParams& value);
    static BOOL ParseControlRenderer(const CString& strItem, CDARAControlRenderer& value, LPCTSTR lpszResName);
    static BOOL ParseToolTipParams(const CString& strItem, CDARAToolTipParams& value);
    static BOOL ParseGridColorData(const CString& strItem, CDARAGridColorData& value);
    static BOOL ParseGridColors(const CString& strItem, CDARAGridColors& value);
    static BOOL SplitList(const CString& strList, CStringArray& items, wchar_t chDelimiter = L',');

    // Decimal number as _wtol reads it, but saturated at the int range
    // instead of overflowing on long digit runs.
    static int ParseNumber(const CString& strValue);
    // An NT-family Windows of version 5 or later.
    static BOOL IsNt5OrLater();
    // Whether ClearType font qualities may be asked for (NT 5 or later).
    static BOOL (*s_pfnClearTypeAvailable)();

private:
    // Where the element opening with strOpen starts, -1 when there is none:
    // the first occurrence anywhere, or the first at the own level.
    int FindOpening(const CString& strOpen) const;
    // The index of the closing tag matching an opening one that ends at
    // nStart (same-name elements nested inside counted), -1 when missing.
    int FindClosing(const CString& strOpen, const CString& strClose, int nStart) const;
    static BOOL ParsePair(const CString& strItem, LPCTSTR lpszFirst, LPCTSTR lpszSecond, LONG& first,
                          LONG& second);

    CString m_strBuffer;
    BOOL m_bOwnLevelOnly = FALSE;
};
