// Ending a child window that its owner made with new: the window goes (when
// it was created), then the object, and the owner's pointer is left null.
#pragma once

template <class T>
void DARADestroyOwnedWnd(T*& pWnd)
{
    if (!pWnd)
        return;
    if (pWnd->GetSafeHwnd())
        pWnd->DestroyWindow();
    delete pWnd;
    pWnd = nullptr;
}
