#pragma once

#include "model/MapState.h"
#include "model/MarkerState.h"

#include <string>
#include <vector>

// The cheat sheet as the export lays it out: texts and line-art shapes in points (1/72 inch,
// origin at the page's top left), and what the export asks of the Qt drawer: the measures of
// its font and the PDF of a laid-out sheet.

// Both landscape.
enum class SheetPaper
{
    A4,
    Letter,
};

struct SheetSize
{
    double dWidth = 0;
    double dHeight = 0;
};

struct SheetRect
{
    double dLeft = 0;
    double dTop = 0;
    double dWidth = 0;
    double dHeight = 0;

    double Right() const { return dLeft + dWidth; }
    double Bottom() const { return dTop + dHeight; }
    bool Intersects(const SheetRect& rc) const
    {
        return dLeft < rc.Right() && rc.dLeft < Right() && dTop < rc.Bottom() && rc.dTop < Bottom();
    }
    bool Contains(const SheetRect& rc) const
    {
        return dLeft <= rc.dLeft && dTop <= rc.dTop && rc.Right() <= Right() && rc.Bottom() <= Bottom();
    }
};

// What a text or a shape is printed with; the drawer picks the colours.
enum class SheetInk
{
    Title,
    Name,     // a control at its factory setting
    Modified, // a control whose setting differs from the factory one
    Conflict, // a control sharing its message with another of its family
    Message,
    Legend,
    Body,    // the controller's outline
    Control, // a control's outline
};

// One line of text, drawn left-aligned in its box from the box's top.
struct SheetText
{
    SheetRect rc;
    double dPoints = 0;
    bool bBold = false;
    SheetInk eInk = SheetInk::Name;
    std::string strText; // Windows-1252, no line feed
};

enum class SheetShapeKind
{
    RoundRect, // rc with corner radius dRadius
    Ellipse,   // inscribed in rc
    Line,      // from (dLeft, dTop) to (Right(), Bottom())
    Swatch,    // a filled rounded square of the legend
};

struct SheetShape
{
    SheetShapeKind eKind = SheetShapeKind::RoundRect;
    SheetRect rc;
    double dRadius = 0;
    double dPen = 0.5; // points
    SheetInk eInk = SheetInk::Control;
};

struct CheatSheet
{
    SheetPaper ePaper = SheetPaper::A4;
    SheetSize size;
    std::vector<SheetShape> aShapes;
    std::vector<SheetText> aTexts;
};

// How wide and how tall the drawer's font prints a text, in points.
class ISheetTextMeasure
{
public:
    virtual ~ISheetTextMeasure() = default;
    ISheetTextMeasure(const ISheetTextMeasure&) = delete;
    ISheetTextMeasure& operator=(const ISheetTextMeasure&) = delete;

    // strText is Windows-1252, one line.
    virtual double TextWidth(const std::string& strText, double dPoints, bool bBold) const = 0;
    virtual double LineHeight(double dPoints, bool bBold) const = 0;

protected:
    ISheetTextMeasure() = default;
};

// The cheat sheet's page: the names picture's layout for the view tab in use, every control's
// name with its message beneath it, a title and a legend of the looks. The layout is worked out
// here without any drawing, so that its rules are testable; the PDF drawer only draws what it
// is given.

// The smallest text the sheet prints.
inline constexpr double kSheetMinPoints = 6.0;

// Landscape, in points.
SheetSize PaperSize(SheetPaper ePaper);

// "Velmaran Mixdeck Belvik – Map.ms – Buttons": the model, the map's file name ("Untitled" for a
// new map) and the view tab.
std::string CheatSheetTitle(const CMapState& map, int nViewTab);

// The sheet of a map in view tab nViewTab, its controls inked by the marker lists. Empty texts
// and shapes for a model other than 0 and 1. Every text lies inside the page's margins and clear of every
// other text; a message that has no room beneath its name goes beside or above it.
CheatSheet CheatSheetLayout(const CMapState& map, const MarkerState& lists, int nViewTab, SheetPaper ePaper,
                            const ISheetTextMeasure& measure);
