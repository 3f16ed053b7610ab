// The OLE part of the class library in one include.
#pragma once

#include "classlib/ControlContainer.h"
#include "classlib/EventSinkMap.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/OleDispatchDriver.h"
#include "classlib/OleDocument.h"
#include "classlib/OleDragDrop.h"
#include "classlib/OleInit.h"
#include "classlib/OleObjectFactory.h"
#include "classlib/OleVariant.h"
