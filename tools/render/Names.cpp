// The names templates: each model's controller as a light line drawing on a printable sheet, three
// times the size of its picture (res/NamesLayout.h), with room for a name at every control. Every
// control is drawn at its hot spot's rectangle of the layout table, so the names' anchor points
// and the drawing come from the same places. The sheet is transparent around the drawing.

#include "Draw.h"

#include "res/NamesLayout.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace
{

const QColor kBodyFill(0xfb, 0xfb, 0xfc);
const QColor kBodyEdge(0xb4, 0xba, 0xc1);
const QColor kSectionFill(0xf2, 0xf4, 0xf6);
const QColor kSectionEdge(0xcf, 0xd4, 0xd9);
const QColor kControl(0x8a, 0x92, 0x9b);
const QColor kControlFill(0xff, 0xff, 0xff);
const QColor kFaint(0xb9, 0xbf, 0xc6);
const QColor kLegend(0x8f, 0x97, 0xa0);

constexpr double kLineWidth = 2.0;
constexpr double kBodyTop = 44.5; // above the picture's body: the Belvik's encoder list is in it
constexpr int kLineHeight = 22;   // one line of names, for the places drawn around them

QRectF Scaled(const PixelRect& rc)
{
    return ToRectF(NamesTemplateRect(rc));
}

double X(double x)
{
    return kNamesScale * x + kNamesOffsetX;
}

double Y(double y)
{
    return kNamesScale * y + kNamesOffsetY;
}

void Outline(QPainter& p, const QPainterPath& path, QColor fill, QColor edge, double dWidth = kLineWidth)
{
    p.setPen(QPen(edge, dWidth));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath RoundRect(const QRectF& rc, double dRadius)
{
    QPainterPath path;
    path.addRoundedRect(rc, dRadius, dRadius);
    return path;
}

void Legend(QPainter& p, const QRectF& rc, const QString& str, double dPixels, int nFlags = Qt::AlignCenter,
            int nWeight = QFont::Bold)
{
    DrawText(p, rc, str, PixelFont(kBrandFamily, dPixels, nWeight), kLegend, nFlags);
}

void Body(QPainter& p, const ModelLayout& layout)
{
    const QRectF rcPicture = ToRectF(layout.rcPicture);
    // The picture's body, (4.5, 19.5) to its lower right corner less 4.5 and 2.5.
    const QRectF rcBody(X(4.5), kBodyTop, X(rcPicture.width() - 4.5) - X(4.5),
                        Y(rcPicture.height() - 2.5) - kBodyTop);
    Outline(p, RoundRect(rcBody, 48), kBodyFill, kBodyEdge, 3);

    // Mixer plate and the two deck panels, as on the picture.
    Outline(p, RoundRect(QRectF(X(220.5), Y(28.5), 277 * kNamesScale, 438 * kNamesScale), 24), kSectionFill,
            kSectionEdge);
    for (double x : {100.5, 491.5})
        Outline(p, RoundRect(QRectF(X(x), Y(86.5), 126 * kNamesScale, 172 * kNamesScale), 20), kSectionFill,
                kSectionEdge);

    // Deck letters beside the jogs' lower edge.
    const QFont fontDeck = PixelFont(kBrandFamily, 90, QFont::Black);
    DrawText(p, QRectF(X(14), Y(378), 44 * kNamesScale, 40 * kNamesScale), "A", fontDeck, kSectionEdge);
    DrawText(p, QRectF(X(659), Y(378), 44 * kNamesScale, 40 * kNamesScale), "B", fontDeck, kSectionEdge);
}

void Button(QPainter& p, const HotSpotLayout& hs)
{
    const QRectF rc = Scaled(hs.rc).adjusted(3, 3, -3, -3);
    Outline(p, RoundRect(rc, 10), kControlFill, kControl);
}

void Knob(QPainter& p, const QRectF& rcPot, const QString& strTag = {})
{
    const QPointF c = rcPot.center();
    const double r = rcPot.width() / 2 - 6;
    p.setPen(QPen(kControl, kLineWidth));
    p.setBrush(kControlFill);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kFaint, kLineWidth));
    p.drawEllipse(c, r * 0.62, r * 0.62);
    if (strTag.isEmpty())
    {
        p.setPen(QPen(kControl, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x(), c.y() - r * 0.62), QPointF(c.x(), c.y() - r + 6));
        return;
    }
    Legend(p, QRectF(c.x() - r, c.y() - 14, 2 * r, 28), strTag, 20);
}

void Fader(QPainter& p, const HotSpotLayout& hs)
{
    const QRectF rc = Scaled(hs.rc).adjusted(3, 3, -3, -3);
    Outline(p, RoundRect(rc, 12), kControlFill, kControl);
    const bool bVertical = rc.height() > rc.width();
    const QPointF c = rc.center();
    // The slot leaves the top of the outline (two lines of the name) free.
    const double dSlotStart = bVertical ? rc.top() + 2 * kLineHeight + 16 : rc.left() + 24;
    const double dSlotEnd = bVertical ? rc.bottom() - 16 : rc.right() - 24;
    p.setPen(QPen(kFaint, kLineWidth));
    const int nTicks = 9;
    for (int i = 0; i < nTicks; ++i)
    {
        const double f = dSlotStart + (dSlotEnd - dSlotStart) * i / (nTicks - 1);
        const double dLen = (i == 0 || i == nTicks - 1 || i == nTicks / 2) ? 18 : 10;
        if (bVertical)
        {
            p.drawLine(QPointF(c.x() - 24 - dLen, f), QPointF(c.x() - 24, f));
            p.drawLine(QPointF(c.x() + 24, f), QPointF(c.x() + 24 + dLen, f));
        }
        else
        {
            p.drawLine(QPointF(f, c.y() - 24 - dLen), QPointF(f, c.y() - 24));
            p.drawLine(QPointF(f, c.y() + 24), QPointF(f, c.y() + 24 + dLen));
        }
    }
    p.setPen(QPen(kControl, 6, Qt::SolidLine, Qt::RoundCap));
    if (bVertical)
        p.drawLine(QPointF(c.x(), dSlotStart), QPointF(c.x(), dSlotEnd));
    else
        p.drawLine(QPointF(dSlotStart, c.y()), QPointF(dSlotEnd, c.y()));
    const double dMiddle = (dSlotStart + dSlotEnd) / 2;
    const QRectF rcCap =
        bVertical ? QRectF(c.x() - 36, dMiddle - 18, 72, 36) : QRectF(dMiddle - 18, c.y() - 36, 36, 72);
    Outline(p, RoundRect(rcCap, 6), kControlFill, kControl);
}

void Jog(QPainter& p, const HotSpotLayout& hs)
{
    const QRectF rc = Scaled(hs.rc);
    const QPointF c = rc.center();
    const double r = std::min(rc.width(), rc.height()) / 2 - 6;
    p.setPen(QPen(kControl, kLineWidth));
    p.setBrush(kControlFill);
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kFaint, kLineWidth));
    p.drawEllipse(c, r - 33, r - 33);
    p.drawEllipse(c, 60, 60);
    p.setPen(QPen(kControl, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), c.y() + r - 30), QPointF(c.x(), c.y() + r - 60));
}

// The Belvik's upper left corner: the list of the six encoder pots (one row per ctrl state, one
// column per knob) stands right above their two knobs.
void BelvikEncoders(QPainter& p, const ModelLayout& layout)
{
    Knob(p, Scaled(layout.aPots[0].rc));
    Knob(p, Scaled(layout.aPots[1].rc));
}

// Pots whose names stand apart: numbered at their knob and again under their name.
void PotsNamedApart(QPainter& p, const ModelLayout& layout, const NamesLayout& names)
{
    for (int nPot : names.aPotsNamedApart)
    {
        const QString strTag = QString("P%1").arg(nPot, 2, 10, QLatin1Char('0'));
        const AnchorPoint& point = names.aPots[static_cast<std::size_t>(nPot - 1)];
        Knob(p, QRectF(point.nX - 40, point.nY + kLineHeight + 8, 80, 80), strTag);
        Knob(p, Scaled(layout.aPots[static_cast<std::size_t>(nPot - 1)].rc), strTag);
    }
}

// The Belvik's buttons that share a place with another: the two names of a shift pair in one
// outline (the shift member below a dashed line), a state twin's name under its button's name.
void BelvikSharedPlaces(QPainter& p, const ModelLayout& layout, const NamesLayout& names)
{
    p.setPen(QPen(kFaint, kLineWidth, Qt::DashLine));
    for (const auto& aPairs : {layout.aShiftPairsA, layout.aShiftPairsB})
        for (const ButtonPair& pair : aPairs)
        {
            const QRectF rc = Scaled(layout.aButtons[static_cast<std::size_t>(pair.nFirst - 1)].rc);
            const double y = names.aButtons[static_cast<std::size_t>(pair.nSecond - 1)].nY - 4.5;
            p.drawLine(QPointF(rc.left() + 14, y), QPointF(rc.right() - 14, y));
        }
    for (double x : {100.5, 491.5})
        Legend(p, QRectF(X(x), Y(86.5) + 6, 126 * kNamesScale, 30), "below the line: with SHIFT", 17,
               Qt::AlignCenter, QFont::Normal);
}

// Buttons whose names the sheet leaves out keep a grey legend of what they are.
void BelvikLeftOut(QPainter& p, const ModelLayout& layout)
{
    const std::pair<int, const char*> aLegends[] = {{5, "APPLY"}, {59, "DA"}, {60, "DB"}, {61, "SEL"}};
    for (const auto& [nButton, pszLegend] : aLegends)
        Legend(p, Scaled(layout.aButtons[static_cast<std::size_t>(nButton - 1)].rc), pszLegend, 18);
}

void Controls(QPainter& p, const ModelLayout& layout, const NamesLayout& names)
{
    // Members that share a place are drawn once, by the first of them.
    std::set<std::tuple<int, int, int, int>> drawn;
    auto First = [&drawn](const PixelRect& rc) {
        return drawn.insert({rc.nLeft, rc.nTop, rc.nRight, rc.nBottom}).second;
    };
    for (const HotSpotLayout& hs : layout.aButtons)
        if (First(hs.rc))
            Button(p, hs);
    std::set<int> apart(names.aPotsNamedApart.begin(), names.aPotsNamedApart.end());
    for (std::size_t i = 2 * static_cast<std::size_t>(layout.nEncoderPairs); i < layout.aPots.size(); ++i)
        if (apart.count(static_cast<int>(i) + 1) == 0 && First(layout.aPots[i].rc))
            Knob(p, Scaled(layout.aPots[i].rc));
    for (const HotSpotLayout& hs : layout.aFaders)
        Fader(p, hs);
    for (const HotSpotLayout& hs : layout.aJogs)
        Jog(p, hs);
}

QImage DrawNamesTemplate(int nModel)
{
    const ModelLayout& layout = GetModelLayout(nModel);
    const NamesLayout& names = GetNamesLayout(nModel);
    QImage image = NewImage(kNamesPictureWidth, kNamesPictureHeight);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Body(p, layout);
    if (nModel == 1)
        BelvikEncoders(p, layout);
    Controls(p, layout, names);
    PotsNamedApart(p, layout, names);
    if (nModel == 1)
    {
        BelvikSharedPlaces(p, layout, names);
        BelvikLeftOut(p, layout);
    }
    const QString strDevice = nModel == 1 ? "Velmaran Mixdeck Belvik" : "Velmaran Mixdeck Ardo";
    Legend(p, QRectF(X(8), 10, 600, 30), strDevice, 20, Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

} // namespace

void RenderNamesTemplates(COutput& out)
{
    for (int nModel = 0; nModel < 2; ++nModel)
    {
        const QString strResource = QString::fromLatin1(NamesTemplateResource(nModel)).mid(2); // past ":/"
        out.SaveEncoded(DrawNamesTemplate(nModel), strResource);
    }
}
