// A bar's controls from a toolbar resource (RT_TOOLBAR) or an id list, with the
// site's say over each control made.
#include "cmdbars/bars/CommandBar.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/ImageManager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The resource starts with its version, button width and height, and count.
const WORD* ToolBarHeader(UINT resourceId, DWORD& size)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(241));
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    // The size is set even when null is returned. A resource shorter than the four header words, 8
    // bytes, is refused, so callers may read the whole header from a non-null result.
    size = found ? ::SizeofResource(module, found) : 0;
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    return size >= 4 * sizeof(WORD) ? static_cast<const WORD*>(data) : nullptr;
}
}  // namespace

BOOL CTKPCommandBar::SetButtons(const UINT* ids, int count)
{
    // A zero id is no control but marks the next one as the start of a group. The ids 100, 0, 0,
    // 200 give two controls, the second with BeginGroup; a zero at the end has no effect.
    Controls->RemoveAll();
    CWnd* site = GetSite();
    bool beginGroup = false;
    for (int i = 0; i < count; ++i) {
        if (ids[i] == 0) {
            beginGroup = true;
            continue;
        }
        // The site may change the command id, type and style in this record before the control is
        // made.
        TKPCONTROLCREATE record{static_cast<int>(ids[i]), nullptr, TRUE, i, nullptr, this, Title, TKPCONTROL_BUTTON, 0};
        CTKPControl* control = nullptr;
        // The site supplies a control of its own by answering nonzero and filling in
        // record.control; otherwise one is made below from the record as the site left it.
        if (site && site->GetSafeHwnd() &&
            site->SendMessage(TKPM_BEFORECREATECONTROL, 0, reinterpret_cast<LPARAM>(&record)) && record.control)
            control = Controls->AddControl(record.control, record.commandId, nullptr, -1, FALSE);
        if (!control) {
            control = Controls->Add(record.type, record.commandId);
            // The group mark is not cleared here, so it passes to the next control that is made.
            if (!control)
                continue;
            control->Style = record.style;
            if (record.type == TKPCONTROL_POPUP && control->IconId != record.commandId)
                control->IconId = record.commandId;
        }
        if (beginGroup)
            control->BeginGroup = TRUE;
        beginGroup = false;
        if (site && site->GetSafeHwnd()) {
            // Sent last, so the site sees the control with its style and group mark already set.
            record.control = control;
            site->SendMessage(TKPM_AFTERCREATECONTROL, 0, reinterpret_cast<LPARAM>(&record));
        }
    }
    m_dwUpdateFlags |= 1;
    return TRUE;
}

BOOL CTKPCommandBar::FillFromToolBarResource(UINT resourceId)
{
    // The bar is emptied before the resource is looked up, so a missing resource leaves it without
    // controls.
    Controls->RemoveAll();
    DWORD size = 0;
    const WORD* data = ToolBarHeader(resourceId, size);
    if (!data)
        return FALSE;
    WORD header[4];
    std::memcpy(header, data, sizeof(header));
    // The stated count is held to what the resource has room for: 30 bytes leave (30 - 8) / 2 = 11
    // ids, even if the header says 20.
    const size_t count = std::min<size_t>(header[3], (size - sizeof(header)) / sizeof(WORD));
    std::vector<UINT> ids(count);
    for (size_t i = 0; i < count; ++i) {
        WORD id;
        std::memcpy(&id, reinterpret_cast<const BYTE*>(data) + sizeof(header) + i * sizeof(WORD), sizeof(id));
        ids[i] = id;
    }
    SetButtons(ids.data(), static_cast<int>(ids.size()));
    return TRUE;
}

BOOL CTKPCommandBar::LoadToolBarIcons(UINT resourceId)
{
    // The bar's image manager: its own, else its collection's or the process's.
    if (!GetImageManager()->SetIconsFromToolBar(resourceId))
        return FALSE;
    DWORD size = 0;
    const WORD* header = ToolBarHeader(resourceId, size);
    // Images 16 wide leave IconSize as it is; another width takes both measures from the header.
    if (header && header[1] != 16)
        IconSize = CSize(header[1], header[2]);
    return TRUE;
}

BOOL CTKPCommandBar::LoadToolBar(UINT resourceId, BOOL loadIcons)
{
    if (!FillFromToolBarResource(resourceId))
        return FALSE;
    // If the icons fail, the result is FALSE but the controls stay.
    return !loadIcons || LoadToolBarIcons(resourceId);
}
