// Drawing: points, sizes and rectangles, GDI objects and device contexts.
#pragma once

#include "classlib/Geometry.h"
#include "classlib/GdiObject.h"
#include "classlib/Dc.h"
