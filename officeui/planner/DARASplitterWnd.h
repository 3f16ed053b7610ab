// The library's splitter window: a splitter that leaves all of its drawing
// to the visual manager, so that every look restyles it.
#pragma once

#include "classlib/Splitter.h"

class CDARASplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CDARASplitterWnd)
public:
    CDARASplitterWnd() = default;
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
};
