#include "formats/CheatSheetLayout.h"

#include "formats/NameBreaks.h"
#include "formats/PictureTexts.h"
#include "model/ModelTables.h"
#include "res/Layout.h"
#include "res/NamesLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <set>
#include <tuple>

namespace
{

constexpr double kMargin = 28; // about 10 mm, inside what printers can reach
constexpr double kTitlePoints = 12;
constexpr double kLegendPoints = 8;
constexpr double kMessagePoints = kSheetMinPoints;
constexpr double kBandGap = 6;    // between the title band and the drawing
constexpr double kLegendGap = 10; // between the legend's entries
constexpr double kSwatchSide = 7;
// The names picture's text: 14 points at 96 dpi, in template pixels. The names' anchors leave
// room for lines of that height, so the sheet scales it with the drawing.
constexpr double kNamesTextPixels = 14.0 * 96.0 / 72.0;
// Template rows above the topmost name hold only the names picture's own title.
constexpr double kTemplateTop = 40;
// A name that meets another is moved up or down by this much at a time, a few times at most.
constexpr double kNudge = 1.5;
constexpr int kNudges = 8;

class CPlacer
{
public:
    explicit CPlacer(const SheetRect& rcContent) : m_rcContent(rcContent) {}

    bool Fits(const SheetRect& rc) const
    {
        if (!m_rcContent.Contains(rc))
            return false;
        return std::none_of(m_aTaken.begin(), m_aTaken.end(),
                            [&rc](const SheetRect& taken) { return taken.Intersects(rc); });
    }
    void Take(const SheetRect& rc) { m_aTaken.push_back(rc); }
    // rc moved sideways as little as needed to lie within the content's width.
    SheetRect Inside(SheetRect rc) const
    {
        rc.dLeft = std::min(rc.dLeft, m_rcContent.Right() - rc.dWidth);
        rc.dLeft = std::max(rc.dLeft, m_rcContent.dLeft);
        return rc;
    }

private:
    SheetRect m_rcContent;
    std::vector<SheetRect> m_aTaken;
};

struct TemplateMap
{
    double dLeft;
    double dTop;
    double dScale;

    double X(double x) const { return dLeft + x * dScale; }
    double Y(double y) const { return dTop + (y - kTemplateTop) * dScale; }
    SheetRect Rect(const PixelRect& rc, double dInset) const
    {
        const PixelRect rcTemplate = NamesTemplateRect(rc);
        return {X(rcTemplate.nLeft + dInset), Y(rcTemplate.nTop + dInset),
                (rcTemplate.Width() - 2 * dInset) * dScale, (rcTemplate.Height() - 2 * dInset) * dScale};
    }
};

bool Contains(const std::vector<int>& aRows, int nRow)
{
    return std::find(aRows.begin(), aRows.end(), nRow) != aRows.end();
}

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> aLines(1);
    for (char c : strText)
    {
        if (c == '\n')
            aLines.emplace_back();
        else
            aLines.back() += c;
    }
    return aLines;
}

SheetRect Bounds(const std::vector<SheetText>& aTexts)
{
    SheetRect rc = aTexts.front().rc;
    for (const SheetText& text : aTexts)
    {
        const double dRight = std::max(rc.Right(), text.rc.Right());
        const double dBottom = std::max(rc.Bottom(), text.rc.Bottom());
        rc.dLeft = std::min(rc.dLeft, text.rc.dLeft);
        rc.dTop = std::min(rc.dTop, text.rc.dTop);
        rc.dWidth = dRight - rc.dLeft;
        rc.dHeight = dBottom - rc.dTop;
    }
    return rc;
}

SheetRect Shifted(SheetRect rc, double dRight, double dDown)
{
    rc.dLeft += dRight;
    rc.dTop += dDown;
    return rc;
}

// The smallest nudge (across, down) that puts every line of a name where nothing else is.
std::optional<std::pair<double, double>> FreeShift(const CPlacer& placer,
                                                   const std::vector<SheetText>& aLines)
{
    for (int nAcross = 0; nAcross <= 2 * kNudges; ++nAcross)
        for (int nDown = 0; nDown <= 2 * kNudges; ++nDown)
        {
            const double dRight = (nAcross % 2 == 1 ? 1 : -1) * ((nAcross + 1) / 2) * 2 * kNudge;
            const double dDown = (nDown % 2 == 1 ? 1 : -1) * ((nDown + 1) / 2) * kNudge;
            if (std::all_of(aLines.begin(), aLines.end(),
                            [&](const SheetText& line)
                            { return placer.Fits(Shifted(line.rc, dRight, dDown)); }))
                return std::pair{dRight, dDown};
        }
    return std::nullopt;
}

// The longest line one character shorter, ending in an ellipsis, still centred where it was;
// false when every line is down to a few characters.
bool Shorten(std::vector<SheetText>& aLines, const ISheetTextMeasure& measure)
{
    constexpr char kEllipsis = '\x85';
    constexpr std::size_t kShortest = 4;
    const auto it =
        std::max_element(aLines.begin(), aLines.end(),
                         [](const SheetText& a, const SheetText& b) { return a.rc.dWidth < b.rc.dWidth; });
    std::string& strText = it->strText;
    if (strText.size() <= kShortest)
        return false;
    if (strText.back() == kEllipsis)
        strText.pop_back();
    strText.pop_back();
    while (!strText.empty() && strText.back() == ' ')
        strText.pop_back();
    strText += kEllipsis;
    const double dCentre = it->rc.dLeft + it->rc.dWidth / 2;
    it->rc.dWidth = measure.TextWidth(strText, it->dPoints, it->bBold);
    it->rc.dLeft = dCentre - it->rc.dWidth / 2;
    return true;
}

// The free place for rc nearest to it, a short way around at most.
std::optional<SheetRect> NearestFree(const CPlacer& placer, const SheetRect& rc)
{
    std::optional<SheetRect> best;
    double dBest = 0;
    constexpr int kSteps = 20;
    for (int nAcross = -kSteps; nAcross <= kSteps; ++nAcross)
        for (int nDown = -kSteps; nDown <= kSteps; ++nDown)
        {
            const double dRight = nAcross * 3.0;
            const double dDown = nDown * 1.5;
            const double dDistance = dRight * dRight + dDown * dDown;
            const SheetRect rcTry = Shifted(rc, dRight, dDown);
            if ((!best || dDistance < dBest) && placer.Fits(rcTry))
            {
                best = rcTry;
                dBest = dDistance;
            }
        }
    return best;
}

// The controller as line art over the layout table's places: the body, every button, knob,
// fader and jog wheel. Places shared by several controls are drawn once.
void DrawController(CheatSheet& sheet, const ModelLayout& layout, const TemplateMap& map)
{
    const double dPx = map.dScale; // one template pixel
    const PixelRect rcBody = {2, 7, layout.rcPicture.Width() - 2, layout.rcPicture.Height() - 1};
    sheet.aShapes.push_back({SheetShapeKind::RoundRect, map.Rect(rcBody, 0), 48 * dPx, 0.9, SheetInk::Body});

    std::set<std::tuple<int, int, int, int>> drawn;
    const auto First = [&drawn](const PixelRect& rc) {
        return drawn.insert({rc.nLeft, rc.nTop, rc.nRight, rc.nBottom}).second;
    };
    for (const HotSpotLayout& hs : layout.aButtons)
        if (First(hs.rc))
            sheet.aShapes.push_back({SheetShapeKind::RoundRect, map.Rect(hs.rc, 3), 10 * dPx, 0.6});
    for (const HotSpotLayout& hs : layout.aPots)
        if (First(hs.rc))
        {
            const SheetRect rc = map.Rect(hs.rc, 6);
            sheet.aShapes.push_back({SheetShapeKind::Ellipse, rc, 0, 0.6});
            // The pointer at twelve o'clock.
            const double dX = rc.dLeft + rc.dWidth / 2;
            sheet.aShapes.push_back({SheetShapeKind::Line, {dX, rc.dTop, 0, rc.dHeight * 0.3}, 0, 0.8});
        }
    for (const HotSpotLayout& hs : layout.aFaders)
    {
        const SheetRect rc = map.Rect(hs.rc, 3);
        sheet.aShapes.push_back({SheetShapeKind::RoundRect, rc, 12 * dPx, 0.6});
        // The slot along the long side, its upper part left free for the name.
        if (rc.dHeight > rc.dWidth)
        {
            const double dX = rc.dLeft + rc.dWidth / 2;
            const double dTop = rc.dTop + 60 * dPx;
            sheet.aShapes.push_back(
                {SheetShapeKind::Line, {dX, dTop, 0, rc.Bottom() - 16 * dPx - dTop}, 0, 1.2});
        }
        else
        {
            const double dY = rc.dTop + rc.dHeight * 0.7;
            sheet.aShapes.push_back(
                {SheetShapeKind::Line, {rc.dLeft + 24 * dPx, dY, rc.dWidth - 48 * dPx, 0}, 0, 1.2});
        }
    }
    for (const HotSpotLayout& hs : layout.aJogs)
    {
        const SheetRect rc = map.Rect(hs.rc, 6);
        const double dSide = std::min(rc.dWidth, rc.dHeight);
        const SheetRect rcPlatter = {rc.dLeft + (rc.dWidth - dSide) / 2, rc.dTop + (rc.dHeight - dSide) / 2,
                                     dSide, dSide};
        sheet.aShapes.push_back({SheetShapeKind::Ellipse, rcPlatter, 0, 0.6});
        const double dInset = 33 * dPx;
        sheet.aShapes.push_back(
            {SheetShapeKind::Ellipse,
             {rcPlatter.dLeft + dInset, rcPlatter.dTop + dInset, dSide - 2 * dInset, dSide - 2 * dInset},
             0,
             0.4});
    }
}

} // namespace

SheetSize PaperSize(SheetPaper ePaper)
{
    // Landscape: the long side across.
    return ePaper == SheetPaper::Letter ? SheetSize{792.0, 612.0} : SheetSize{841.89, 595.28};
}

std::string CheatSheetTitle(const CMapState& map, int nViewTab)
{
    const std::string strModel =
        map.m_nModel == 0 || map.m_nModel == 1 ? GetModelTable(map.m_nModel).pszDeviceName : "";
    const std::string strMap = map.m_strMapName.empty() ? "Untitled" : map.m_strMapName;
    const char* pszView = nViewTab == 2 ? "LEDs" : nViewTab == 3 ? "Blinking LEDs" : "Buttons";
    const std::string strDash = " \x96 ";
    return strModel + strDash + strMap + strDash + pszView;
}

CheatSheet CheatSheetLayout(const CMapState& map, const MarkerState& lists, int nViewTab, SheetPaper ePaper,
                            const ISheetTextMeasure& measure)
{
    CheatSheet sheet;
    sheet.ePaper = ePaper;
    sheet.size = PaperSize(ePaper);
    if (map.m_nModel != 0 && map.m_nModel != 1)
        return sheet;
    const SheetRect rcContent = {kMargin, kMargin, sheet.size.dWidth - 2 * kMargin,
                                 sheet.size.dHeight - 2 * kMargin};
    CPlacer placer(rcContent);
    const auto Add = [&](const SheetText& text)
    {
        placer.Take(text.rc);
        sheet.aTexts.push_back(text);
    };

    // The title at the top left, the legend at the top right (on a line of its own when the
    // title leaves no room for it).
    const double dTitleHeight = measure.LineHeight(kTitlePoints, true);
    std::vector<SheetText> aTitle = {{{kMargin, kMargin, 0, dTitleHeight},
                                      kTitlePoints,
                                      true,
                                      SheetInk::Title,
                                      CheatSheetTitle(map, nViewTab)}};
    aTitle[0].rc.dWidth = measure.TextWidth(aTitle[0].strText, kTitlePoints, true);
    // A title too long for the page (a long map name) is shortened, left-aligned.
    while (aTitle[0].rc.dWidth > rcContent.dWidth && Shorten(aTitle, measure))
        aTitle[0].rc.dLeft = kMargin;
    const SheetRect rcTitle = aTitle[0].rc;
    Add(aTitle[0]);

    struct LegendEntry
    {
        SheetInk eInk;
        std::string strText;
    };
    const std::vector<LegendEntry> aLegend = {
        {SheetInk::Name, "Factory setting"},
        {SheetInk::Modified, "Modified"},
        {SheetInk::Conflict, "Conflict"},
        {SheetInk::Message,
         map.m_bDecimalView ? "Message (decimal) beneath the name" : "Message (hex) beneath the name"},
    };
    const double dLegendHeight = measure.LineHeight(kLegendPoints, false);
    double dLegendWidth = 0;
    for (const LegendEntry& entry : aLegend)
        dLegendWidth += kSwatchSide + 3 + measure.TextWidth(entry.strText, kLegendPoints, false) + kLegendGap;
    dLegendWidth -= kLegendGap;
    double dLegendTop = kMargin + (dTitleHeight - dLegendHeight) / 2;
    if (rcTitle.Right() + 2 * kLegendGap > rcContent.Right() - dLegendWidth)
        dLegendTop = rcTitle.Bottom() + 2;
    double dX = std::max(rcContent.dLeft, rcContent.Right() - dLegendWidth);
    for (const LegendEntry& entry : aLegend)
    {
        sheet.aShapes.push_back(
            {SheetShapeKind::Swatch,
             {dX, dLegendTop + (dLegendHeight - kSwatchSide) / 2, kSwatchSide, kSwatchSide},
             1.5,
             0.5,
             entry.eInk});
        dX += kSwatchSide + 3;
        const double dWidth = measure.TextWidth(entry.strText, kLegendPoints, false);
        Add({{dX, dLegendTop, dWidth, dLegendHeight}, kLegendPoints, false, SheetInk::Legend, entry.strText});
        dX += dWidth + kLegendGap;
    }

    // The drawing as large as the rest of the page allows, centred across it.
    const double dDrawingTop = std::max(rcTitle.Bottom(), dLegendTop + dLegendHeight) + kBandGap;
    const double dTemplateHeight = kNamesPictureHeight - kTemplateTop;
    const double dScale =
        std::min(rcContent.dWidth / kNamesPictureWidth, (rcContent.Bottom() - dDrawingTop) / dTemplateHeight);
    const TemplateMap templ = {rcContent.dLeft + (rcContent.dWidth - kNamesPictureWidth * dScale) / 2,
                               dDrawingTop, dScale};
    DrawController(sheet, GetModelLayout(map.m_nModel), templ);

    // Every name at its anchor, as on the names picture; one that meets another is nudged.
    const double dNamePoints = std::max(kSheetMinPoints, kNamesTextPixels * dScale);
    const double dNameHeight = measure.LineHeight(dNamePoints, false);
    struct Placed
    {
        std::size_t nRow;
        ControlSelection selection;
        SheetRect rcBlock;
    };
    std::vector<Placed> aPlaced;
    const int nRows = std::min(map.m_nControlCount, static_cast<int>(map.m_aControls.size()));
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        const std::optional<ControlSelection> selection = map.SelectionOfRow(nRow);
        if (!selection)
            continue;
        const Control& control = map.m_aControls[static_cast<std::size_t>(nRow)];
        std::optional<std::string> strText = NamePictureText(map.m_nModel, nViewTab, selection->kind,
                                                             selection->nNumber, control.m_strUserName);
        // The buttons the names picture leaves out for want of room get their name on one line.
        if (!strText && nViewTab != 2 && nViewTab != 3 && selection->kind == ControlKind::Button)
            strText = control.m_strUserName;
        const std::optional<AnchorPoint> anchor = NamesAnchor(map, *selection);
        if (!strText || !anchor)
            continue;
        const SheetInk eInk = Contains(lists.m_aConflicts, nRow)  ? SheetInk::Conflict
                              : Contains(lists.m_aModified, nRow) ? SheetInk::Modified
                                                                  : SheetInk::Name;
        std::vector<SheetText> aLines;
        const std::vector<std::string> aTexts = Lines(*strText);
        for (std::size_t i = 0; i < aTexts.size(); ++i)
        {
            // A line left empty by a break still takes its height.
            if (aTexts[i].find_first_not_of(' ') == std::string::npos)
                continue;
            const double dWidth = measure.TextWidth(aTexts[i], dNamePoints, false);
            const SheetRect rc = {templ.X(anchor->nX) - dWidth / 2, templ.Y(anchor->nY) + i * dNameHeight,
                                  dWidth, dNameHeight};
            aLines.push_back({placer.Inside(rc), dNamePoints, false, eInk, aTexts[i]});
        }
        if (aLines.empty())
            continue;
        // The nearest free place within a few nudges; then, one character at a time, the
        // longest line shortened with an ellipsis until the name finds room.
        std::optional<std::pair<double, double>> shift = FreeShift(placer, aLines);
        while (!shift && Shorten(aLines, measure))
            shift = FreeShift(placer, aLines);
        if (!shift)
        {
            const SheetRect rcBlock = Bounds(aLines);
            if (const std::optional<SheetRect> rcFree = NearestFree(placer, rcBlock))
                shift = std::pair{rcFree->dLeft - rcBlock.dLeft, rcFree->dTop - rcBlock.dTop};
        }
        for (SheetText& line : aLines)
        {
            if (shift)
            {
                line.rc.dLeft += shift->first;
                line.rc.dTop += shift->second;
            }
            Add(line);
        }
        aPlaced.push_back({static_cast<std::size_t>(nRow), *selection, Bounds(aLines)});
    }

    // Pots whose names stand apart from their knobs: the pot's reference in the knob and beside
    // its name ties the two together.
    const NamesLayout& names = GetNamesLayout(map.m_nModel);
    const ModelLayout& layout = GetModelLayout(map.m_nModel);
    for (const Placed& placed : aPlaced)
    {
        const bool bApart = placed.selection.kind == ControlKind::Pot &&
                            std::find(names.aPotsNamedApart.begin(), names.aPotsNamedApart.end(),
                                      placed.selection.nNumber) != names.aPotsNamedApart.end();
        if (!bApart || placed.selection.nNumber > static_cast<int>(layout.aPots.size()))
            continue;
        char szTag[8];
        std::snprintf(szTag, sizeof szTag, "P%02d", placed.selection.nNumber);
        const double dWidth = measure.TextWidth(szTag, kMessagePoints, true);
        const double dHeight = measure.LineHeight(kMessagePoints, true);
        const SheetRect rcKnob =
            templ.Rect(layout.aPots[static_cast<std::size_t>(placed.selection.nNumber - 1)].rc, 6);
        const SheetRect& rcName = placed.rcBlock;
        const double dNameMiddle = rcName.dTop + (dNameHeight - dHeight) / 2;
        for (const SheetRect& rc : {SheetRect{rcKnob.dLeft + (rcKnob.dWidth - dWidth) / 2,
                                              rcKnob.dTop + rcKnob.dHeight * 0.55, dWidth, dHeight},
                                    SheetRect{rcName.dLeft - 3 - dWidth, dNameMiddle, dWidth, dHeight}})
            if (placer.Fits(rc))
                Add({rc, kMessagePoints, true, SheetInk::Legend, szTag});
    }

    // Then every message: beneath its name where there is room, else beside the name's last
    // line, beside its first, above it, or further down.
    const double dMessageHeight = measure.LineHeight(kMessagePoints, false);
    for (const Placed& placed : aPlaced)
    {
        const Control& control = map.m_aControls[placed.nRow];
        const std::string strMessage = CommandCaptionText(control, map.m_bDecimalView);
        if (strMessage.find_first_not_of(' ') == std::string::npos)
            continue;
        const double dWidth = measure.TextWidth(strMessage, kMessagePoints, false);
        const SheetRect& rcName = placed.rcBlock;
        const double dCentre = rcName.dLeft + rcName.dWidth / 2 - dWidth / 2;
        const double dLastTop = rcName.Bottom() - dNameHeight + (dNameHeight - dMessageHeight) / 2;
        const double dFirstTop = rcName.dTop + (dNameHeight - dMessageHeight) / 2;
        const std::initializer_list<SheetRect> aCandidates = {
            {dCentre, rcName.Bottom(), dWidth, dMessageHeight},
            {rcName.Right() + 3, dLastTop, dWidth, dMessageHeight},
            {rcName.dLeft - 3 - dWidth, dLastTop, dWidth, dMessageHeight},
            {rcName.Right() + 3, dFirstTop, dWidth, dMessageHeight},
            {rcName.dLeft - 3 - dWidth, dFirstTop, dWidth, dMessageHeight},
            {dCentre, rcName.dTop - dMessageHeight, dWidth, dMessageHeight},
            {dCentre, rcName.Bottom() + dMessageHeight, dWidth, dMessageHeight},
        };
        const auto it = std::find_if(aCandidates.begin(), aCandidates.end(),
                                     [&](const SheetRect& rc) { return placer.Fits(placer.Inside(rc)); });
        SheetRect rc = placer.Inside(it != aCandidates.end() ? *it : *aCandidates.begin());
        if (it == aCandidates.end())
            rc = NearestFree(placer, rc).value_or(rc);
        Add({rc, kMessagePoints, false, SheetInk::Message, strMessage});
    }
    return sheet;
}
