// Every frame that shows a view of one of a document template's documents.
#pragma once

#include "classlib/Afx.h"

template <typename Fn>
void DARAForEachViewFrame(CDocTemplate* pTemplate, Fn fn)
{
    for (POSITION doc = pTemplate->GetFirstDocPosition(); doc;) {
        CDocument* document = pTemplate->GetNextDoc(doc);
        for (POSITION view = document->GetFirstViewPosition(); view;) {
            CView* v = document->GetNextView(view);
            if (CFrameWnd* frame = v ? v->GetParentFrame() : nullptr)
                fn(frame);
        }
    }
}
