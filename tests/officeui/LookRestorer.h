// Puts back the look that was current when it was made, on every way out of
// the scope: a failed ASSERT returns early and must not leave a test's look
// installed for the tests after it.
#pragma once

#include "officeui/foundation/DARAVisualManager.h"

class LookRestorer {
public:
    // Switches to the look given, when one is.
    explicit LookRestorer(CRuntimeClass* pLook = nullptr) : m_pPrevious(CDARAVisualManager::GetManagerClass())
    {
        if (pLook)
            CDARAVisualManager::ChangeVisualManager(pLook);
    }
    ~LookRestorer() { CDARAVisualManager::ChangeVisualManager(m_pPrevious); }
    LookRestorer(const LookRestorer&) = delete;
    LookRestorer& operator=(const LookRestorer&) = delete;

private:
    CRuntimeClass* m_pPrevious;
};

// The base look with no manager made yet (a change of look makes one at
// once): the next look constructed without the temporary flag becomes
// current.
inline void ClearLook()
{
    CDARAVisualManager::ChangeVisualManager(nullptr);
    delete CDARAVisualManager::GetCurrent();
}
