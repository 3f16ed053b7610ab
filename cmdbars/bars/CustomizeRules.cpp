/*
 * Answers questions about bar titles and ids, edits a plain vector of ACCEL entries, and reads or
 * changes the custom fields of a control. The shortcut functions keep no state: the caller owns
 * the table and hands the index found by TKPFindShortcut to TKPAssignShortcut or
 * TKPRemoveShortcut. TKPContextCommandState tells whether a menu command is enabled and checked,
 * and TKPApplyContextCommand carries some of them out. The latter does not ask for the state
 * first, so it tests the control's type and index itself.
 */
#include "cmdbars/bars/CustomizeRules.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/bars/ToolBar.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/ResourceLoader.h"

namespace {

BOOL HasBarTitled(CTKPCommandBars* commandBars, const CString& title, CTKPCommandBar* except)
{
    for (int i = 0; i < commandBars->GetCount(); ++i) {
        CTKPToolBar* bar = commandBars->GetAt(i);
        if (bar && bar != except && bar->Title == title)
            return TRUE;
    }
    return FALSE;
}

// Relies on the enum values from TKPCONTROL_BUTTON to TKPCONTROL_SPLITBUTTONPOPUP lying together:
// a type added between them counts as a button.
BOOL IsButtonType(const CTKPControl* control)
{
    return control->GetType() >= TKPCONTROL_BUTTON && control->GetType() <= TKPCONTROL_SPLITBUTTONPOPUP;
}

}  // namespace

CString TKPNewToolbarName(CTKPCommandBars* commandBars)
{
    CString format;
    CTKPResourceLoader::Get()->LoadString(format, IDS_TKP_CUSTOM_FORMAT);
    CString name;
    // With "Custom 1" and "Custom 3" taken, n stops at 2. The loop ends because a finite set of
    // bars can only block so many numbers.
    for (int n = 1;; ++n) {
        name.Format(format, n);
        if (!HasBarTitled(commandBars, name, nullptr))
            return name;
    }
}

int TKPCheckToolbarName(CTKPCommandBars* commandBars, const CString& name, CTKPCommandBar* renamed, UINT& id)
{
    if (name.IsEmpty())
        return TKPNAME_BLANK;
    id = TKPID_FIRSTUSERBAR;
    for (int i = 0; i < commandBars->GetCount(); ++i) {
        CTKPToolBar* bar = commandBars->GetAt(i);
        if (!bar)
            continue;
        // Bars come in no order of id, so each raise of id needs a new pass. With 0xE801 before
        // 0xE800, the second bar raises id to 0xE801, and the next pass meets the first bar and
        // ends at 0xE802.
        if (!renamed && static_cast<UINT>(bar->BarID) == id) {
            if (++id > TKPID_LASTUSERBAR)
                return TKPNAME_LIMIT;
            i = -1;  // look again from the first bar
            continue;
        }
        if (bar != renamed && bar->Title == name)
            return TKPNAME_EXISTS;
    }
    return TKPNAME_OK;
}

int TKPFindShortcut(const std::vector<ACCEL>& table, const ACCEL& key)
{
    // Setting FNOINVERT on both sides makes it drop out: fVirt 0x09 and 0x0B (Ctrl with a virtual
    // key) both compare as 0x0B. The command is not compared.
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].key == key.key && (table[i].fVirt | FNOINVERT) == (key.fVirt | FNOINVERT))
            return static_cast<int>(i);
    return -1;
}

int TKPAssignShortcut(std::vector<ACCEL>& table, const ACCEL& key, WORD command, int reuse)
{
    if (reuse < 0 || reuse >= static_cast<int>(table.size())) {
        table.push_back(ACCEL{});
        reuse = static_cast<int>(table.size()) - 1;
    }
    // Taken only after push_back, which may move the entries and leave an earlier reference
    // dangling.
    ACCEL& entry = table[static_cast<size_t>(reuse)];
    entry.fVirt = key.fVirt;
    entry.key = key.key;
    entry.cmd = command;
    return reuse;
}

BOOL TKPRemoveShortcut(std::vector<ACCEL>& table, int index)
{
    if (index < 0 || index >= static_cast<int>(table.size()))
        return FALSE;
    // The order is not kept: removing index 0 of A, B, C leaves C, B. An index held for the last
    // entry is stale afterwards.
    table[static_cast<size_t>(index)] = table.back();
    table.pop_back();
    return TRUE;
}

std::vector<ACCEL> TKPAcceleratorEntries(HACCEL table)
{
    std::vector<ACCEL> entries;
    if (!table)
        return entries;
    int count = ::CopyAcceleratorTableW(table, nullptr, 0);
    entries.resize(static_cast<size_t>(count));
    if (count > 0)
        ::CopyAcceleratorTableW(table, entries.data(), count);
    return entries;
}

TKPCONTEXTSTATE TKPContextCommandState(CTKPControl* control, UINT id, BOOL clipboardHasBitmap)
{
    if (!control)
        return {FALSE, FALSE};
    const BOOL button = IsButtonType(control);
    const BOOL hasImage = button && control->GetIconIdInUse() > 0;
    switch (id) {
    case ID_TKP_CUSTOMIZE_RESET:
        // These are the three fields that the Reset command clears in TKPApplyContextCommand, so
        // it is offered only when one of them is set.
        return {control->CustomIconId != 0 || !control->CustomCaption.IsEmpty() || control->CustomStyle != 0, FALSE};
    case ID_TKP_CUSTOMIZE_DELETE:
    case ID_TKP_CUSTOMIZE_NAME:
        return {TRUE, FALSE};
    case ID_TKP_CUSTOMIZE_COPYIMAGE:
    case ID_TKP_CUSTOMIZE_EDITIMAGE:
    case ID_TKP_CUSTOMIZE_CHANGEIMAGE:
        return {hasImage, FALSE};
    case ID_TKP_CUSTOMIZE_PASTEIMAGE:
        return {button && clipboardHasBitmap, FALSE};
    case ID_TKP_CUSTOMIZE_RESETIMAGE:
        return {control->CustomIconId > 0, FALSE};
    case ID_TKP_CUSTOMIZE_DEFAULTSTYLE:
        return {button, button && control->CustomStyle == 0};
    case ID_TKP_CUSTOMIZE_TEXTONLY:
        return {button, button && control->CustomStyle == TKPSTYLE_CAPTION};
    case ID_TKP_CUSTOMIZE_IMAGEANDTEXT:
        return {button, button && control->CustomStyle == TKPSTYLE_ICONANDCAPTION};
    case ID_TKP_CUSTOMIZE_BEGINGROUP:
        return {control->m_nIndex != 0, control->GetBeginGroup()};
    default:
        return {FALSE, FALSE};
    }
}

BOOL TKPApplyContextCommand(CTKPCommandBars* commandBars, CTKPControl* control, UINT id)
{
    if (!control)
        return FALSE;
    // Read before the switch, because Delete takes the control out of its list; the code after the
    // switch uses only the bar.
    CTKPCommandBar* bar = control->GetParent();
    switch (id) {
    case ID_TKP_CUSTOMIZE_RESET:
        control->CustomIconId = 0;
        control->CustomCaption.Empty();
        control->CustomStyle = 0;
        break;
    case ID_TKP_CUSTOMIZE_DELETE:
        // Ends the selection first, so that the command bars do not go on pointing at a removed
        // control.
        if (commandBars)
            commandBars->SetDragControl(nullptr);
        if (control->m_pControls)
            control->m_pControls->Remove(control);
        break;
    case ID_TKP_CUSTOMIZE_RESETIMAGE:
        control->CustomIconId = 0;
        break;
    case ID_TKP_CUSTOMIZE_DEFAULTSTYLE:
    case ID_TKP_CUSTOMIZE_TEXTONLY:
    case ID_TKP_CUSTOMIZE_IMAGEANDTEXT:
        // The command is known, hence TRUE, but nothing changed and no layout is needed.
        if (!IsButtonType(control))
            return TRUE;
        control->CustomStyle = id == ID_TKP_CUSTOMIZE_DEFAULTSTYLE ? 0
                               : id == ID_TKP_CUSTOMIZE_TEXTONLY   ? TKPSTYLE_CAPTION
                                                                   : TKPSTYLE_ICONANDCAPTION;
        break;
    case ID_TKP_CUSTOMIZE_BEGINGROUP:
        if (control->m_nIndex != 0)
            control->SetBeginGroup(!control->GetBeginGroup());
        break;
    default:
        return FALSE;
    }
    if (bar) {
        bar->m_dwUpdateFlags |= 1;
        bar->OnRecalcLayout();
        if (bar->GetSafeHwnd())
            bar->Invalidate();
    }
    return TRUE;
}
