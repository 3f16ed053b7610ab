// Listing, preview and export work, until the folder driver is part of the
// build: the requests are accepted, but no folder is read.
#include "engine/EngineDlg.h"

LRESULT CGroupWiseEngineDlg::OnListItems(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CGroupWiseEngineDlg::OnItemText(WPARAM, LPARAM)
{
    return 1;
}
