// Every control wrapper of the class library.
#pragma once

#include "classlib/ControlsBasic.h"
#include "classlib/ControlsCommon.h"
#include "classlib/ImageList.h"
