// The engine's window-message protocol, and the converter's own status codes.
#pragma once
#include "engine/EngineProtocol.h"

namespace pipeline {

// Codes passed to the saving step besides the engine's own.
enum : unsigned {
  SAVE_STATUS_COMPLETE = 1142,  // the run is finished
  SAVE_STATUS_ERROR = 1226,     // the engine window is gone, or a batch dialog was cancelled
};

// Private messages of the main frame and its saving step.
enum : unsigned {
  WM_MIGRATE_NEXT_FOLDER = 1225,
  WM_ENGINE_WINDOW_GONE = 1226,
  WM_SAVING_LOG_LINE = 1227,
  WM_SAVING_STOP = 1228,
};

}  // namespace pipeline
