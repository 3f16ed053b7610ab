// The engine's application object: runs the hidden dialog modally.
#pragma once

#include "classlib/WinApp.h"

class CGroupWiseEngineApp : public CWinApp {
public:
    CGroupWiseEngineApp() = default;
    BOOL InitInstance() override;
    DECLARE_MESSAGE_MAP()
};
