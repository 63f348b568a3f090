#pragma once

#include "model/ControlKind.h"

// Draws the five looks of a control on the picture. Each call names the control by kind and
// 1-based number within the kind. The picture implements
// it; the marker rules only decide which look a control gets.
class IMarkPainter
{
public:
    virtual ~IMarkPainter() = default;
    IMarkPainter(const IMarkPainter&) = delete;
    IMarkPainter& operator=(const IMarkPainter&) = delete;

    virtual void MarkNormal(ControlKind kind, int nNumber) = 0;
    virtual void MarkModified(ControlKind kind, int nNumber) = 0;
    virtual void MarkSelected(ControlKind kind, int nNumber) = 0;
    virtual void MarkConflict(ControlKind kind, int nNumber) = 0;
    virtual void MarkConflictPrompt(ControlKind kind, int nNumber) = 0;

protected:
    IMarkPainter() = default;
};
