/*
 * Loads the tooltip look through a scratch array, so that a failed query cannot leave the record
 * half changed.
 */
#include "officeui/controls/DARAToolTipParams.h"

#include "officeui/foundation/DARAVisualManager.h"

#include <cstring>

BOOL CDARAToolTipParams::LoadFromVisualManager(UINT nType)
{
    DWORD values[13];
    std::memcpy(values, this, sizeof(values));
    if (!CDARAVisualManager::GetInstance()->GetToolTipParams(values, nType))
        return FALSE;
    std::memcpy(static_cast<void*>(this), values, sizeof(values));
    return TRUE;
}
