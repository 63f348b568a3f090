#pragma once

// A painter for marker lists whose looks a test does not look at.

#include "editor/MarkPainter.h"

class CNoMarks final : public IMarkPainter
{
public:
    void MarkNormal(ControlKind, int) override {}
    void MarkModified(ControlKind, int) override {}
    void MarkSelected(ControlKind, int) override {}
    void MarkConflict(ControlKind, int) override {}
    void MarkConflictPrompt(ControlKind, int) override {}
};
