// The 2007 look. The looks code fills it in; the foundation needs its
// run-time class and the clean-up of its style library after a resume.
#pragma once

#include "officeui/foundation/DARAVisualManager.h"

class CDARAVisualManager2007 : public CDARAVisualManager {
    DECLARE_DYNCREATE(CDARAVisualManager2007)
public:
    CDARAVisualManager2007() = default;

    // Frees the style resource library when one is loaded and forgets the
    // style's name.
    static void CleanStyle();

protected:
    static HINSTANCE s_hinstRes;
    static BOOL s_bAutoFreeRes;
    static CString& StyleName();
};
