#pragma once

// A painter for marker lists whose looks a test does not look at.

#include "editor/MarkPainter.h"

#include <string>

class CNoMarks final : public IMarkPainter
{
public:
    void MarkNormal(const std::string&, int) override {}
    void MarkModified(const std::string&, int) override {}
    void MarkSelected(const std::string&, int) override {}
    void MarkConflict(const std::string&, int) override {}
    void MarkConflictPrompt(const std::string&, int) override {}
};
