// The bar family of the library: the base control bar and every bar built
// on it, for code that includes one header for all of them.
#pragma once

#include "officeui/docking/DARABaseBar.h"
#include "officeui/docking/DARAControlBar.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARASlider.h"
#include "officeui/docking/DARACaptionBar.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARADialogBar.h"
