#pragma once

// The manual's source texts as values, without Qt: the figure list, and the expansion of the
// manual's own lines ("@contents", "@figure NAME") into plain Markdown.

#include <functional>
#include <string>
#include <variant>
#include <vector>

// One screenshot of the figure list.
struct Figure
{
    std::string strFile;     // artifact file name, e.g. "window-belvik-selected.png"
    std::string strProducer; // test binary that makes it; empty when no test makes it yet
    std::string strFilter;   // the tests of that binary that make it (a gtest filter)
    std::string strCaption;
};

// The figure list: one figure a line, "file | test binary | test filter | caption", "-" for a
// binary that does not exist yet; blank lines and lines starting with "#" are skipped. The
// error text names the first bad line.
std::variant<std::vector<Figure>, std::string> ParseFigureList(const std::string& strText);

struct ExpandedManual
{
    std::string strMarkdown;
    std::vector<std::string> aShown;   // figure files shown, in order
    std::vector<std::string> aMissing; // figure files left out because their artifact is missing
};

// Expands the manual's source:
// - a line "@contents" becomes a list of the chapters ("# " headings) that follow it;
// - a line "@figure NAME" becomes the image NAME and its numbered caption when isPresent(NAME),
//   and is left out otherwise.
// Lines inside fenced code blocks are copied as they are. The error text names a figure that is
// not in the list.
std::variant<ExpandedManual, std::string>
ExpandManual(const std::string& strSource, const std::vector<Figure>& aFigures,
             const std::function<bool(const std::string&)>& isPresent);

// The gtest filter that makes every figure of one producer: their filters joined with ":".
std::string ProducerFilter(const std::vector<Figure>& aFigures, const std::string& strProducer);
