/*
 * Fills the shared record of metrics, cursors and fonts when Get is first called; the constructor
 * leaves the fonts to CreateFonts, which empties each one before making it and so can run again.
 */
#include "cmdbars/common/GlobalData.h"

#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/OSVersionInfo.h"
#include "cmdbars/common/ResourceLoader.h"

CTKGlobalData& CTKGlobalData::Get()
{
    static CTKGlobalData data;
    return data;
}

CTKGlobalData::CTKGlobalData()
{
    CTKPColorTable::RefreshIfDue();
    clrFace = CTKPColorTable::Get().GetColor(COLOR_3DFACE);
    cxSmIcon = ::GetSystemMetrics(SM_CXSMICON);
    cySmIcon = ::GetSystemMetrics(SM_CYSMICON);
    CTKPResourceLoader* loader = CTKPResourceLoader::Get();
    // The second cursor is tried only when the first was found, so a failed load leaves both null.
    hcurSplitH = loader->LoadCursor(TKP_IDC_SPLITH);
    if (hcurSplitH)
        hcurSplitV = loader->LoadCursor(TKP_IDC_SPLITV);
    CreateFonts();
}

void CTKGlobalData::CreateFonts()
{
    font.DeleteObject();
    fontBold.DeleteObject();
    fontStatus.DeleteObject();

    CTKNonClientInfo info;
    // Height, weight, slant and face come from the menu font; fields not set below stay zero,
    // which leaves width and the like to the font mapper.
    LOGFONTW normal = {};
    normal.lfHeight = info.lfMenuFont.lfHeight;
    normal.lfWeight = info.lfMenuFont.lfWeight;
    normal.lfItalic = info.lfMenuFont.lfItalic;
    lstrcpynW(normal.lfFaceName, info.lfMenuFont.lfFaceName, LF_FACESIZE);
    HDC screen = ::GetDC(nullptr);
    normal.lfCharSet = static_cast<BYTE>(screen ? ::GetTextCharsetInfo(screen, nullptr, 0) : DEFAULT_CHARSET);
    if (screen)
        ::ReleaseDC(nullptr, screen);

    LOGFONTW bold = normal;
    bold.lfWeight = FW_BOLD;
    // The first font that cannot be made leaves the later ones empty.
    if (font.CreateFontIndirect(&normal) && fontBold.CreateFontIndirect(&bold))
        fontStatus.CreateFontIndirect(&info.lfStatusFont);
}
