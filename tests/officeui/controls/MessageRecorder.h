// A window of the base class that keeps the wParam of every message of one
// kind it receives, for tests that check what reached a window.
#pragma once

#include "classlib/Afx.h"

#include <vector>

template <class Base, UINT kMessage>
class CMessageRecorder : public Base {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kMessage)
            m_received.push_back(wParam);
        return Base::WindowProc(message, wParam, lParam);
    }
    std::vector<WPARAM> m_received;
};
