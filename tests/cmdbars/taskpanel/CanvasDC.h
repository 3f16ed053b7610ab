// A class-library device context over a test canvas, so drawing code that
// takes a CDC draws into the canvas.
#pragma once

#include "classlib/Dc.h"

#include "UiHarness.h"

class CanvasDC : public CDC {
public:
    explicit CanvasDC(uitest::DibCanvas& canvas) { Attach(canvas.Dc()); }
    ~CanvasDC() override { Detach(); }
};
