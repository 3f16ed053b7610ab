// The 2007 look as it is once it has become the current look: its style
// description read (making the look does not read it).
#pragma once

#include "officeui/visualmanagers/DARAVisualManager2007.h"

class Look2007WithStyle : public CDARAVisualManager2007 {
public:
    explicit Look2007WithStyle(BOOL bTemporary = TRUE) : CDARAVisualManager2007(bTemporary) { RefreshColors(); }
};
