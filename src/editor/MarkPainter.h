#pragma once

#include <string>

// Draws the five looks of a control on the picture. Each call names the control by kind text
// ("Button", "P", "Fader", "J", "LED") and 1-based number within the kind. The picture implements
// it; the marker rules only decide which look a control gets.
class IMarkPainter
{
public:
    virtual ~IMarkPainter() = default;
    IMarkPainter(const IMarkPainter&) = delete;
    IMarkPainter& operator=(const IMarkPainter&) = delete;

    virtual void MarkNormal(const std::string& strKind, int nNumber) = 0;
    virtual void MarkModified(const std::string& strKind, int nNumber) = 0;
    virtual void MarkSelected(const std::string& strKind, int nNumber) = 0;
    virtual void MarkConflict(const std::string& strKind, int nNumber) = 0;
    virtual void MarkConflictPrompt(const std::string& strKind, int nNumber) = 0;

protected:
    IMarkPainter() = default;
};
