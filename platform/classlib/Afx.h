// Everything of the class library in one include.
#pragma once

#include "classlib/AfxCore.h"
#include "classlib/ModuleState.h"
#include "classlib/CmdTarget.h"
#include "classlib/CmdUI.h"
#include "classlib/MessageMap.h"
#include "classlib/String.h"
#include "classlib/Menu.h"
#include "classlib/Wnd.h"
#include "classlib/Dialog.h"
#include "classlib/WinApp.h"
#include "classlib/Gdi.h"
#include "classlib/File.h"
#include "classlib/OleDateTime.h"
#include "classlib/ComSupport.h"
