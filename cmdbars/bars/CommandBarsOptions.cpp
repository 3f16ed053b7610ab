/*
 * Exchanges the options of a command bar collection with a property medium, keeps its hidden and
 * used command ids, and applies the keyboard cue mode. Serialize wraps an archive and runs the
 * full DoPropExchange, which reads or writes depending on the medium's direction and lets a schema
 * number decide which groups take part. A hidden command stays hidden until it enters the used
 * set. Cue settings take effect by being pushed into the owning collection, whose pointer may be
 * null.
 */
#include "cmdbars/bars/CommandBarsOptions.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/common/PropExchange.h"

#include <memory>

// A medium that keeps no blobs holds a set as a section of numbered items,
// each with its id and its flag.
static void ExchangeSetItems(CTKPPropExchange* px, LPCWSTR name, CTKPCommandIdSet& set)
{
    CTKPSectionHolder section(px->GetSection(name));
    // Without a section the set keeps what it held.
    if (!section)
        return;
    std::unique_ptr<CTKPPropExchangeEnumerator> items(section->GetEnumerator(L"Item"));
    if (px->IsLoading()) {
        // Loading adds to the set without emptying it first, so ids already there survive.
        DWORD position = items->GetPosition(0, FALSE);
        while (position) {
            CTKPSectionHolder item(items->GetNext(position));
            int id = 0, flag = 0;
            PropExchangeInt(item.Get(), L"Id", &id, 0);
            PropExchangeInt(item.Get(), L"Flag", &flag, 0);
            set.SetAt(static_cast<UINT>(id), flag);
        }
        return;
    }
    DWORD position = items->GetPosition(static_cast<DWORD>(set.GetCount()), FALSE);
    POSITION entry = set.GetStartPosition();
    // Stops at whichever runs out first, the set's entries or the positions the enumerator gives.
    while (entry && position) {
        UINT id = 0;
        BOOL flag = FALSE;
        set.GetNextAssoc(entry, id, flag);
        CTKPSectionHolder item(items->GetNext(position));
        int value = static_cast<int>(id), mark = flag;
        PropExchangeInt(item.Get(), L"Id", &value, 0);
        PropExchangeInt(item.Get(), L"Flag", &mark, 0);
    }
}

void TKPExchangeCommandIdSet(CTKPPropExchange* px, LPCWSTR name, CTKPCommandIdSet& set)
{
    // An empty set is left out only when storing to a medium that allows defaults; loading always
    // goes on to read.
    if (!px->IsLoading() && set.IsEmpty() && px->IsAllowDefaultValues())
        return;
    if (px->IsAllowBlobValues())
        px->ExchangeSection(name, &set);
    else
        ExchangeSetItems(px, name, set);
}

CTKPCommandBarsOptions::CTKPCommandBarsOptions() = default;

void CTKPCommandBarsOptions::Serialize(CArchive& ar)
{
    CTKPPropExchangeArchive px(ar);
    DoPropExchange(&px, FALSE);
}

void CTKPCommandBarsOptions::DoPropExchange(CTKPPropExchange* px, BOOL userOptionsOnly)
{
    px->SetUseDefaults(FALSE, FALSE);
    // Storing writes 16, so every group below goes out. Loading replaces it with the stored
    // number: 8 passes the tests against 7 but not the one against 8, so the keyboard cue fields
    // keep their values.
    int schema = 16;
    const int defaultSchema = 16;
    px->ExchangeProp(L"Schema", TKPVT_I4, &schema, &defaultSchema);

    PropExchangeBool(px, L"AlwaysShowFullMenus", &alwaysShowFullMenus, TRUE);
    PropExchangeBool(px, L"ShowFullAfterDelay", &showFullAfterDelay, TRUE);
    PropExchangeBool(px, L"ToolBarScreenTips", &toolBarScreenTips, TRUE);
    PropExchangeBool(px, L"ToolBarAccelTips", &toolBarAccelTips, FALSE);
    PropExchangeBool(px, L"LargeIcons", &largeIcons, FALSE);

    auto exchangeSet = [px](LPCWSTR name, CTKPCommandIdSet& set) { TKPExchangeCommandIdSet(px, name, set); };
    if (schema > 7)
        exchangeSet(L"UsedCommands", usedCommands);
    // User options include the animation whatever the schema; with schema 7 it is exchanged while
    // the used commands are not.
    if (schema > 7 || userOptionsOnly)
        PropExchangeInt(px, L"Animation", &animation, 0);
    if (userOptionsOnly)
        return;

    PropExchangeBool(px, L"SyncFloatingBars", &syncFloatingBars, TRUE);
    PropExchangeBool(px, L"ShowExpandButtonAlways", &showExpandButtonAlways, TRUE);
    PropExchangeSize(px, L"IconsSize", &iconsSize, SIZE{0, 0});
    PropExchangeSize(px, L"LargeIconsSize", &largeIconsSize, SIZE{0, 0});
    exchangeSet(L"HiddenCommands", hiddenCommands);

    // The icon flags live in the paint manager, not in this object, so loading changes them for
    // whatever else uses that manager.
    CTKPBarPaintManager* manager = commandBars ? commandBars->GetPaintManager() : CTKPBarPaintManager::GetCurrent();
    TKPICONOPTIONS* icons = manager->GetIconOptions();
    PropExchangeBool(px, L"IconsWithShadow", &icons->bIconsWithShadow, FALSE);
    PropExchangeBool(px, L"UseDisabledIcons", &icons->bUseDisabledIcons, TRUE);
    PropExchangeBool(px, L"UseFadedIcons", &icons->bUseFadedIcons, TRUE);

    if (schema > 7) {
        PropExchangeBool(px, L"SyncFloatingBars", &syncFloatingBars, TRUE);
        PropExchangeBool(px, L"ShowExpandButtonAlways", &showExpandButtonAlways, TRUE);
        PropExchangeBool(px, L"DblClickFloat", &dblClickFloat, FALSE);
        PropExchangeBool(px, L"ShowTextBelowIcons", &showTextBelowIcons, FALSE);
        PropExchangeBool(px, L"AltDragCustomization", &altDragCustomization, TRUE);
        PropExchangeBool(px, L"AutoHideUnusedPopups", &autoHideUnusedPopups, TRUE);
        PropExchangeSize(px, L"PopupIconsSize", &popupIconsSize, SIZE{16, 16});
    }
    if (schema > 8) {
        PropExchangeInt(px, L"KeyboardCuesUse", &keyboardCuesUse, 1);
        PropExchangeInt(px, L"KeyboardCuesShow", &keyboardCuesShow, 0);
        // Runs after both cue fields are read, because the collection keeps its own flags derived
        // from the mode.
        if (px->IsLoading())
            ApplyKeyboardCuesShow();
    }
}

void CTKPCommandBarsOptions::HideCommand(UINT id)
{
    if (!hiddenCommands.Contains(id))
        hiddenCommands.SetAt(id, TRUE);
}

void CTKPCommandBarsOptions::SetHiddenCommands(const UINT* ids, int count)
{
    // Adds to the ids already hidden; none is removed.
    for (int i = 0; i < count; ++i)
        HideCommand(ids[i]);
}

BOOL CTKPCommandBarsOptions::IsCommandHidden(UINT id) const
{
    // With 5 and 6 hidden and 6 used, only 5 is reported hidden.
    return hiddenCommands.Contains(id) && !usedCommands.Contains(id);
}

void CTKPCommandBarsOptions::SetCommandUsed(UINT id)
{
    // Asks the collection first because its test is virtual and a derived class may decide
    // differently. Commands that are not hidden leave no record.
    BOOL hidden = commandBars ? commandBars->IsCommandHidden(id) : IsCommandHidden(id);
    if (hidden)
        usedCommands.SetAt(id, TRUE);
}

void CTKPCommandBarsOptions::SetKeyboardCuesShow(int mode)
{
    keyboardCuesShow = mode;
    ApplyKeyboardCuesShow();
}

void CTKPCommandBarsOptions::ApplyKeyboardCuesShow()
{
    if (!commandBars)
        return;
    commandBars->cuesOnAltOnly = FALSE;
    // Mode 1 hides the cues and other values show them, but mode 2 may still be overruled below by
    // the system setting.
    commandBars->cuesShown = keyboardCuesShow != 1;
    if (keyboardCuesShow == 2) {
        // Starts as TRUE so that a failed query leaves the cues shown.
        BOOL systemCues = TRUE;
        ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &systemCues, 0);
        if (!systemCues) {
            commandBars->cuesOnAltOnly = TRUE;
            commandBars->cuesShown = FALSE;
        }
    }
}
