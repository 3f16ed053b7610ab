#include "officeui/docking/DARAGlobalUtils.h"

#include <commctrl.h>

HICON CDARAGlobalUtils::GetWndIcon(CWnd* pWnd, BOOL* pbDestroy)
{
    if (pbDestroy)
        *pbDestroy = FALSE;
    if (!pWnd || !pWnd->GetSafeHwnd())
        return nullptr;
    HWND hwnd = pWnd->GetSafeHwnd();
    if (auto icon = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0)))
        return icon;
    if (auto big = reinterpret_cast<HICON>(::SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0))) {
        HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
        if (list) {
            HICON small = nullptr;
            if (ImageList_AddIcon(list, big) >= 0)
                small = ImageList_GetIcon(list, 0, ILD_NORMAL);
            ImageList_Destroy(list);
            if (small) {
                if (pbDestroy)
                    *pbDestroy = TRUE;
                return small;
            }
        }
    }
    if (auto icon = reinterpret_cast<HICON>(::GetClassLongPtrW(hwnd, GCLP_HICONSM)))
        return icon;
    return reinterpret_cast<HICON>(::GetClassLongPtrW(hwnd, GCLP_HICON));
}
