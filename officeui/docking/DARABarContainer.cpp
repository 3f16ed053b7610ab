#include "officeui/docking/DARABarContainer.h"

int CDARABarContainer::s_nAlive = 0;

DWORD CDARABarContainer::Release()
{
    if (m_dwRefCount == 0)
        return 0;  // not counted: its owner frees it
    if (--m_dwRefCount == 0) {
        delete this;
        return 0;
    }
    return m_dwRefCount;
}
