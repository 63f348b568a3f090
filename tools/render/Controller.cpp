// The two controller pictures (bitmaps 131 and 337) and, beside them, check images that outline
// every hot spot, caption and overlay on the picture (a debugging aid, not a resource). Every control is
// drawn at the rectangle of its hot spot in the layout table, so the hot spots sit on their controls by
// construction.

#include "Draw.h"

#include "res/ResourceIds.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace
{

struct Theme
{
    QColor backdropTop, backdropBottom;
    QColor bodyTop, bodyBottom, bodyEdge, bodyHighlight;
    QColor deckPanel, deckPanelEdge;
    QColor plateTop, plateBottom, plateEdge;
    QColor insetFill, insetEdge;
    QColor print, plateprint;
    QColor capTop, capBottom, capEdge, capText;
    QColor padTop, padBottom;
    QColor socket, glass;
    QColor knobTop, knobBottom, knobEdge, knobPointer, knobSkirt, tick;
    QColor slot, faderCapTop, faderCapBottom, faderCapLine;
    QColor jogRing, jogRingEdge, jogPlatter, jogGroove, jogCentre, jogMarker;
    QColor accent;
    QString strModel;
    bool bDark;
};

Theme ArdoTheme()
{
    Theme t;
    t.backdropTop = QColor(0x3a, 0x3f, 0x47);
    t.backdropBottom = QColor(0x25, 0x29, 0x2f);
    t.bodyTop = QColor(0xe9, 0xec, 0xf0);
    t.bodyBottom = QColor(0xc3, 0xc9, 0xd1);
    t.bodyEdge = QColor(0x7d, 0x85, 0x90);
    t.bodyHighlight = QColor(255, 255, 255, 200);
    t.deckPanel = QColor(0xd6, 0xdb, 0xe2);
    t.deckPanelEdge = QColor(0xa9, 0xb1, 0xbb);
    t.plateTop = QColor(0xf4, 0xf6, 0xf8);
    t.plateBottom = QColor(0xdc, 0xe1, 0xe7);
    t.plateEdge = QColor(0x9a, 0xa3, 0xae);
    t.insetFill = QColor(0xcc, 0xd2, 0xda);
    t.insetEdge = QColor(0x9a, 0xa3, 0xae);
    t.print = QColor(0x3b, 0x43, 0x4e);
    t.plateprint = t.print;
    t.capTop = QColor(0xfb, 0xfc, 0xfd);
    t.capBottom = QColor(0xcf, 0xd5, 0xdc);
    t.capEdge = QColor(0x6f, 0x78, 0x84);
    t.capText = QColor(0x2a, 0x31, 0x3a);
    t.padTop = QColor(0x5b, 0x66, 0x74);
    t.padBottom = QColor(0x3c, 0x45, 0x50);
    t.socket = QColor(0x4a, 0x50, 0x58);
    t.glass = QColor(0xd8, 0xe0, 0xe8);
    t.knobTop = QColor(0x50, 0x57, 0x61);
    t.knobBottom = QColor(0x22, 0x26, 0x2c);
    t.knobEdge = QColor(0x14, 0x17, 0x1b);
    t.knobPointer = QColor(0xff, 0xff, 0xff);
    t.knobSkirt = QColor(0x9a, 0xa3, 0xae);
    t.tick = QColor(0x55, 0x5d, 0x68);
    t.slot = QColor(0x2b, 0x30, 0x37);
    t.faderCapTop = QColor(0x4a, 0x51, 0x5b);
    t.faderCapBottom = QColor(0x1d, 0x21, 0x26);
    t.faderCapLine = QColor(0xff, 0xff, 0xff);
    t.jogRing = QColor(0xb9, 0xc1, 0xcb);
    t.jogRingEdge = QColor(0x6f, 0x78, 0x84);
    t.jogPlatter = QColor(0x2a, 0x2f, 0x36);
    t.jogGroove = QColor(0x3a, 0x40, 0x49);
    t.jogCentre = QColor(0xd9, 0xde, 0xe4);
    t.jogMarker = QColor(0xff, 0x8a, 0x1c);
    t.accent = QColor(0xff, 0x8a, 0x1c);
    t.strModel = "Ardo";
    t.bDark = false;
    return t;
}

Theme BelvikTheme()
{
    Theme t;
    t.backdropTop = QColor(0x3a, 0x3f, 0x47);
    t.backdropBottom = QColor(0x25, 0x29, 0x2f);
    t.bodyTop = QColor(0x3a, 0x3f, 0x48);
    t.bodyBottom = QColor(0x1b, 0x1e, 0x23);
    t.bodyEdge = QColor(0x0b, 0x0c, 0x0e);
    t.bodyHighlight = QColor(255, 255, 255, 50);
    t.deckPanel = QColor(0x26, 0x2a, 0x31);
    t.deckPanelEdge = QColor(0x4a, 0x51, 0x5c);
    t.plateTop = QColor(0xd9, 0xde, 0xe4);
    t.plateBottom = QColor(0xb4, 0xbc, 0xc6);
    t.plateEdge = QColor(0x6a, 0x73, 0x7e);
    t.insetFill = QColor(0x2a, 0x2f, 0x36);
    t.insetEdge = QColor(0x12, 0x14, 0x17);
    t.print = QColor(0xc9, 0xd1, 0xda);
    t.plateprint = QColor(0x2a, 0x31, 0x3a);
    t.capTop = QColor(0x4c, 0x53, 0x5d);
    t.capBottom = QColor(0x25, 0x29, 0x2f);
    t.capEdge = QColor(0x0d, 0x0f, 0x11);
    t.capText = QColor(0xe8, 0xec, 0xf0);
    t.padTop = QColor(0x55, 0x5e, 0x6a);
    t.padBottom = QColor(0x2c, 0x32, 0x3a);
    t.socket = QColor(0x0c, 0x0d, 0x0f);
    t.glass = QColor(0x5c, 0x66, 0x72);
    t.knobTop = QColor(0x62, 0x6a, 0x75);
    t.knobBottom = QColor(0x26, 0x2a, 0x30);
    t.knobEdge = QColor(0x08, 0x09, 0x0b);
    t.knobPointer = QColor(0x5c, 0xd6, 0xff);
    t.knobSkirt = QColor(0x14, 0x16, 0x19);
    t.tick = QColor(0x8d, 0x97, 0xa3);
    t.slot = QColor(0x08, 0x09, 0x0b);
    t.faderCapTop = QColor(0xe6, 0xea, 0xee);
    t.faderCapBottom = QColor(0x9d, 0xa6, 0xb1);
    t.faderCapLine = QColor(0x1f, 0x8f, 0xd8);
    t.jogRing = QColor(0x4a, 0x52, 0x5d);
    t.jogRingEdge = QColor(0x0b, 0x0c, 0x0e);
    t.jogPlatter = QColor(0x14, 0x16, 0x19);
    t.jogGroove = QColor(0x24, 0x28, 0x2e);
    t.jogCentre = QColor(0x39, 0x41, 0x4b);
    t.jogMarker = QColor(0x3c, 0xc8, 0xff);
    t.accent = QColor(0x3c, 0xc8, 0xff);
    t.strModel = "Belvik";
    t.bDark = true;
    return t;
}

// Legends printed on the button caps, by button number (index 0 = button 1).
const char* const kArdoLegends[45] = {
    "SRC", "KILL", "KILL", "SRC", "RST", "LOCK", "1",    "4",    "KILL", "SCR", "KILL", "7",
    "10",  "RST",  "LOCK", "2",   "5",   "",     "8",    "11",   "3",    "6",   "KILL", "",
    "",    "KILL", "9",    "12",  "",    "PREV", "NEXT", "PREV", "NEXT", "PFL", "LOAD", "LOAD",
    "PFL", "SYNC", "SYNC", "CUE", "",    "",     "CUE",  "",     "",
};
const char* const kBelvikLegends[63] = {
    "SHFT", "KILL", "KILL", "SHFT", "APPLY", "PB-",  "PB+",  "",     "",     "",     "",     "KILL", "SCR",
    "KILL", "",     "",     "",     "",      "PB-",  "PB+",  "",     "",     "",     "",     "",     "",
    "",     "",     "",     "",     "",      "",     "",     "KILL", "FLDR", "FILE", "KILL", "",     "",
    "",     "",     "",     "PREV", "NEXT",  "PREV", "NEXT", "PFL",  "LOAD", "LOAD", "PFL",  "SYNC", "SYNC",
    "CUE",  "",     "",     "CUE",  "",      "",     "DA",   "DB",   "SEL",  "",     "",
};

QPainterPath RoundRect(const QRectF& rc, double dRadius)
{
    QPainterPath path;
    path.addRoundedRect(rc, dRadius, dRadius);
    return path;
}

void FillGradient(QPainter& p, const QPainterPath& path, const QRectF& rc, QColor top, QColor bottom)
{
    QLinearGradient g(rc.topLeft(), rc.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(path, g);
}

void Panel(QPainter& p, const QRectF& rc, double dRadius, QColor top, QColor bottom, QColor edge)
{
    const QPainterPath path = RoundRect(rc, dRadius);
    FillGradient(p, path, rc, top, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Lamp(QPainter& p, const QPointF& ptTopLeft, const LedDotShape& dot, const Theme& t)
{
    const QRectF rc(ptTopLeft.x() + dot.nX, ptTopLeft.y() + dot.nY, dot.nWidth, dot.nHeight);
    p.setPen(QPen(t.socket, 1.2));
    QRadialGradient g(rc.center() - QPointF(1, 1), rc.width() / 2);
    g.setColorAt(0, t.glass.lighter(130));
    g.setColorAt(1, t.glass.darker(140));
    p.setBrush(g);
    p.drawEllipse(rc.adjusted(0.5, 0.5, -0.5, -0.5));
}

void Triangle(QPainter& p, const QPointF& c, double dSize, double dAngleDeg, QColor colour)
{
    QPainterPath path;
    const double a = dAngleDeg * M_PI / 180.0;
    for (int i = 0; i < 3; ++i)
    {
        const double b = a + i * 2 * M_PI / 3;
        const QPointF pt(c.x() + dSize * std::cos(b), c.y() - dSize * std::sin(b));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.fillPath(path, colour);
}

// A push-button cap filling the hot spot's rectangle with a small margin.
void Cap(QPainter& p, const HotSpotLayout& hs, const QString& strLegend, int nButton, const Theme& t,
         bool bPad)
{
    const QRectF rc = ToRectF(hs.rc);
    const QRectF rcCap = rc.adjusted(2.5, 2.5, -2.5, -2.5);
    // Shadow, then the cap.
    p.fillPath(RoundRect(rcCap.translated(0, 1.2), 4), QColor(0, 0, 0, t.bDark ? 140 : 70));
    Panel(p, rcCap, 4, bPad ? t.padTop : t.capTop, bPad ? t.padBottom : t.capBottom, t.capEdge);
    p.setPen(QPen(QColor(255, 255, 255, t.bDark ? 40 : 160), 1));
    p.drawLine(QPointF(rcCap.left() + 4, rcCap.top() + 1.5), QPointF(rcCap.right() - 4, rcCap.top() + 1.5));

    const QColor text = bPad ? QColor(0xf2, 0xf4, 0xf6) : t.capText;
    QRectF rcText = rcCap;
    if (hs.nDotShape != kNoDot && hs.eGroup != ImageGroup::StateSwitch)
    {
        const LedDotShape& dot = kLedDotShapes[hs.nDotShape];
        Lamp(p, rc.topLeft(), dot, t);
        // Keep the legend clear of the lamp.
        if (dot.nX > rc.width() / 2)
            rcText.setRight(rc.left() + dot.nX - 1);
        else
            rcText.setLeft(rc.left() + dot.nX + dot.nWidth + 1);
    }
    const QPointF c = rcText.center();
    switch (hs.eGroup)
    {
    case ImageGroup::MenuUp:
        Triangle(p, c, 5, 90, text);
        return;
    case ImageGroup::MenuDown:
        Triangle(p, c, 5, -90, text);
        return;
    case ImageGroup::MenuLeft:
        Triangle(p, c, 5, 180, text);
        return;
    case ImageGroup::MenuRight:
        Triangle(p, c, 5, 0, text);
        return;
    case ImageGroup::Folder:
    {
        // A folder: tab and body.
        const QRectF rcBody(c.x() - 5.5, c.y() - 2.5, 11, 7.5);
        QPainterPath path;
        path.moveTo(rcBody.left(), rcBody.top() - 2);
        path.lineTo(rcBody.left() + 4, rcBody.top() - 2);
        path.lineTo(rcBody.left() + 5.5, rcBody.top());
        path.lineTo(rcBody.right(), rcBody.top());
        path.lineTo(rcBody.right(), rcBody.bottom());
        path.lineTo(rcBody.left(), rcBody.bottom());
        path.closeSubpath();
        p.fillPath(path, text);
        return;
    }
    case ImageGroup::Files:
    {
        // A list of files: three lines with bullets.
        for (int i = -1; i <= 1; ++i)
        {
            p.fillRect(QRectF(c.x() - 5.5, c.y() + i * 3.5 - 0.8, 2, 1.8), text);
            p.fillRect(QRectF(c.x() - 2.5, c.y() + i * 3.5 - 0.8, 8, 1.8), text);
        }
        return;
    }
    default:
        break;
    }
    const bool bTransport = hs.eGroup == ImageGroup::TransportLed || hs.eGroup == ImageGroup::TransportStop;
    if (bTransport && strLegend.isEmpty())
    {
        // Stop (square) or play / pause (triangle and bars), told apart by the button's function.
        const bool bStop = hs.eGroup == ImageGroup::TransportStop || nButton == 54 || nButton == 57;
        const QPointF cc =
            hs.nDotShape == kNoDot ? rcCap.center() : QPointF(rcCap.center().x() - 3, rcCap.center().y() - 2);
        if (bStop)
            p.fillRect(QRectF(cc.x() - 5, cc.y() - 5, 10, 10), text);
        else
        {
            Triangle(p, QPointF(cc.x() - 4, cc.y()), 5.5, 0, text);
            p.fillRect(QRectF(cc.x() + 3, cc.y() - 5, 2.2, 10), text);
            p.fillRect(QRectF(cc.x() + 6.5, cc.y() - 5, 2.2, 10), text);
        }
        return;
    }
    if (strLegend.isEmpty())
        return;
    QRectF rcLegend = rcText;
    if (bTransport && hs.nDotShape != kNoDot)
        rcLegend = QRectF(rcCap.left(), rcCap.top(), rcCap.width() - 6, rcCap.height() - 6);
    const bool bNumber = strLegend[0].isDigit();
    const double dPx = bTransport ? 10 : (bNumber ? 9 : (rcLegend.width() < 22 ? 7.5 : 8.5));
    DrawText(p, rcLegend, strLegend, PixelFont(bNumber ? kSansFamily : kNarrowFamily, dPx, QFont::Bold),
             text);
}

void Pot(QPainter& p, const PixelRect& rcPot, const Theme& t, bool bEncoder)
{
    const QRectF rc = ToRectF(rcPot);
    const QPointF c = rc.center();
    const double rOuter = rc.width() / 2 - 1.5;
    // Scale ticks from 7 o'clock to 5 o'clock.
    p.setPen(QPen(t.tick, 1.1, Qt::SolidLine, Qt::RoundCap));
    const int nTicks = bEncoder ? 16 : 11;
    for (int i = 0; i < nTicks; ++i)
    {
        const double a = bEncoder ? i * 2 * M_PI / nTicks : (225 - i * 27.0) * M_PI / 180.0;
        p.drawLine(QPointF(c.x() + rOuter * std::cos(a), c.y() - rOuter * std::sin(a)),
                   QPointF(c.x() + (rOuter - 2.5) * std::cos(a), c.y() - (rOuter - 2.5) * std::sin(a)));
    }
    const double rSkirt = rOuter - 3.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(0, 1.2), rSkirt, rSkirt);
    p.setBrush(t.knobSkirt);
    p.drawEllipse(c, rSkirt, rSkirt);
    const double rKnob = rSkirt - 2.5;
    QRadialGradient g(c - QPointF(rKnob / 3, rKnob / 3), rKnob * 1.6);
    g.setColorAt(0, t.knobTop);
    g.setColorAt(1, t.knobBottom);
    p.setBrush(g);
    p.setPen(QPen(t.knobEdge, 1));
    p.drawEllipse(c, rKnob, rKnob);
    if (bEncoder)
    {
        // Knurled rim of an endless encoder.
        p.setPen(QPen(QColor(255, 255, 255, 40), 1));
        for (int i = 0; i < 24; ++i)
        {
            const double a = i * 2 * M_PI / 24;
            p.drawLine(QPointF(c.x() + (rKnob - 2.5) * std::cos(a), c.y() - (rKnob - 2.5) * std::sin(a)),
                       QPointF(c.x() + (rKnob - 0.5) * std::cos(a), c.y() - (rKnob - 0.5) * std::sin(a)));
        }
    }
    const double a = 90 * M_PI / 180.0;
    p.setPen(QPen(t.knobPointer, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() + 2.5 * std::cos(a), c.y() - 2.5 * std::sin(a)),
               QPointF(c.x() + (rKnob - 2) * std::cos(a), c.y() - (rKnob - 2) * std::sin(a)));
}

void Fader(QPainter& p, const PixelRect& rcFader, const Theme& t)
{
    const QRectF rc = ToRectF(rcFader);
    const bool bVertical = rc.height() > rc.width();
    const QPointF c = rc.center();
    // Slot with tick marks on both sides.
    p.setPen(QPen(t.tick, 1));
    const int nTicks = 9;
    for (int i = 0; i < nTicks; ++i)
    {
        const double f = i / double(nTicks - 1);
        const double dLen = (i == 0 || i == nTicks - 1 || i == nTicks / 2) ? 7 : 4;
        if (bVertical)
        {
            const double y = rc.top() + 8 + f * (rc.height() - 16);
            p.drawLine(QPointF(c.x() - 9 - dLen, y), QPointF(c.x() - 9, y));
            p.drawLine(QPointF(c.x() + 9, y), QPointF(c.x() + 9 + dLen, y));
        }
        else
        {
            const double x = rc.left() + 8 + f * (rc.width() - 16);
            p.drawLine(QPointF(x, c.y() - 9 - dLen), QPointF(x, c.y() - 9));
            p.drawLine(QPointF(x, c.y() + 9), QPointF(x, c.y() + 9 + dLen));
        }
    }
    const QRectF rcSlot = bVertical ? QRectF(c.x() - 2.5, rc.top() + 5, 5, rc.height() - 10)
                                    : QRectF(rc.left() + 5, c.y() - 2.5, rc.width() - 10, 5);
    p.fillPath(RoundRect(rcSlot, 2.5), t.slot);
    p.fillPath(RoundRect(rcSlot.adjusted(1, 1, -1, -1), 1.5), QColor(0, 0, 0, 120));
    // Cap in the middle position.
    const QRectF rcCap =
        bVertical ? QRectF(c.x() - 13, c.y() - 8, 26, 16) : QRectF(c.x() - 8, c.y() - 13, 16, 26);
    p.fillPath(RoundRect(rcCap.translated(0, 1.5), 3), QColor(0, 0, 0, 110));
    Panel(p, rcCap, 3, t.faderCapTop, t.faderCapBottom, t.knobEdge);
    p.setPen(QPen(t.faderCapLine, 2));
    if (bVertical)
        p.drawLine(QPointF(rcCap.left() + 3, c.y()), QPointF(rcCap.right() - 3, c.y()));
    else
        p.drawLine(QPointF(c.x(), rcCap.top() + 3), QPointF(c.x(), rcCap.bottom() - 3));
}

void JogWheel(QPainter& p, const PixelRect& rcJog, const Theme& t)
{
    const QRectF rc = ToRectF(rcJog);
    const QPointF c = rc.center();
    const double r = std::min(rc.width(), rc.height()) / 2 - 1.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, t.bDark ? 160 : 80));
    p.drawEllipse(c + QPointF(0, 2.5), r, r);
    // Outer ring with brushed shading.
    QRadialGradient ring(c - QPointF(r / 3, r / 3), r * 1.8);
    ring.setColorAt(0, t.jogRing.lighter(125));
    ring.setColorAt(1, t.jogRing.darker(150));
    p.setBrush(ring);
    p.setPen(QPen(t.jogRingEdge, 1.2));
    p.drawEllipse(c, r, r);
    // Grip dimples around the ring.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    for (int i = 0; i < 48; ++i)
    {
        const double a = i * 2 * M_PI / 48;
        p.drawEllipse(QPointF(c.x() + (r - 5) * std::cos(a), c.y() - (r - 5) * std::sin(a)), 1.3, 1.3);
    }
    // Platter with grooves.
    const double rp = r - 11;
    QRadialGradient platter(c - QPointF(rp / 2.5, rp / 2.5), rp * 1.7);
    platter.setColorAt(0, t.jogPlatter.lighter(170));
    platter.setColorAt(0.5, t.jogPlatter);
    platter.setColorAt(1, t.jogPlatter.darker(130));
    p.setBrush(platter);
    p.setPen(QPen(t.jogRingEdge, 1));
    p.drawEllipse(c, rp, rp);
    p.setBrush(Qt::NoBrush);
    for (double rr = rp - 4; rr > 22; rr -= 3.2)
    {
        p.setPen(QPen(t.jogGroove, 0.8));
        p.drawEllipse(c, rr, rr);
    }
    // Light sheen across the platter.
    QLinearGradient sheen(c - QPointF(rp, rp), c + QPointF(rp, rp));
    sheen.setColorAt(0, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 28));
    sheen.setColorAt(0.55, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawEllipse(c, rp, rp);
    // Centre cap and the position marker.
    QRadialGradient cap(c - QPointF(6, 6), 30);
    cap.setColorAt(0, t.jogCentre.lighter(120));
    cap.setColorAt(1, t.jogCentre.darker(140));
    p.setBrush(cap);
    p.setPen(QPen(t.jogRingEdge, 1));
    p.drawEllipse(c, 20, 20);
    p.setPen(QPen(t.jogMarker, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), c.y() - rp + 4), QPointF(c.x(), c.y() - rp + 16));
}

void ModelBrand(QPainter& p, const QRectF& rc, const Theme& t, QColor colour)
{
    DrawText(p, QRectF(rc.left(), rc.top(), rc.width(), 11), "V E L M A R A N",
             PixelFont(kBrandFamily, 9, QFont::Bold), t.accent, Qt::AlignRight | Qt::AlignVCenter);
    DrawText(p, QRectF(rc.left(), rc.top() + 11, rc.width(), 12), "MIXDECK",
             PixelFont(kBrandFamily, 10, QFont::Bold), colour, Qt::AlignRight | Qt::AlignVCenter);
    QFont font = PixelFont(kBrandFamily, 21, QFont::Bold);
    font.setItalic(true);
    DrawText(p, QRectF(rc.left(), rc.top() + 21, rc.width(), 24), t.strModel, font, colour,
             Qt::AlignRight | Qt::AlignVCenter);
}

void VerticalText(QPainter& p, const QPointF& ptCentre, const QString& str, const QFont& font, QColor colour)
{
    p.save();
    p.translate(ptCentre);
    p.rotate(-90);
    DrawText(p, QRectF(-50, -6, 100, 12), str, font, colour);
    p.restore();
}

void Body(QPainter& p, const ModelLayout& layout, const Theme& t)
{
    const QRectF rcAll = ToRectF(layout.rcPicture);
    QLinearGradient bg(rcAll.topLeft(), rcAll.bottomLeft());
    bg.setColorAt(0, t.backdropTop);
    bg.setColorAt(1, t.backdropBottom);
    p.fillRect(rcAll, bg);
    // Rail behind the view tabs.
    p.fillRect(QRectF(0, 0, rcAll.width(), 15), QColor(0x1c, 0x1f, 0x24));
    p.fillRect(QRectF(0, 14, rcAll.width(), 1), QColor(0x55, 0x5c, 0x66));

    const QRectF rcBody(4.5, 19.5, rcAll.width() - 9, rcAll.height() - 22);
    p.fillPath(RoundRect(rcBody.translated(0, 2), 18), QColor(0, 0, 0, 120));
    Panel(p, rcBody, 18, t.bodyTop, t.bodyBottom, t.bodyEdge);
    p.setPen(QPen(t.bodyHighlight, 1));
    p.drawPath(RoundRect(rcBody.adjusted(1.5, 1.5, -1.5, -1.5), 16.5));

    // Deck panels around the keypads and track buttons.
    for (double x : {100.0, 491.0})
        Panel(p, QRectF(x + 0.5, 86.5, 126, 172), 8, t.deckPanel, t.deckPanel.darker(104), t.deckPanelEdge);

    // Mixer section.
    const QRectF rcPlate(220.5, 28.5, 277, 438);
    p.fillPath(RoundRect(rcPlate.translated(0, 1.5), 10), QColor(0, 0, 0, t.bDark ? 150 : 50));
    Panel(p, rcPlate, 10, t.plateTop, t.plateBottom, t.plateEdge);

    // Deck letters beside the jogs' lower edge.
    const QFont fontDeck = PixelFont(kBrandFamily, 30, QFont::Black);
    QColor deck = t.bDark ? QColor(255, 255, 255, 36) : QColor(0, 0, 0, 34);
    DrawText(p, QRectF(14, 378, 44, 40), "A", fontDeck, deck);
    DrawText(p, QRectF(659, 378, 44, 40), "B", fontDeck, deck);

    // Printed names of the sections, clear of every caption.
    const QFont fontSmall = PixelFont(kSansFamily, 7, QFont::Bold);
    const QColor plate = t.plateprint;
    DrawText(p, QRectF(252, 256, 70, 10), "VOLUME A", fontSmall, plate);
    DrawText(p, QRectF(396, 256, 70, 10), "VOLUME B", fontSmall, plate);
    DrawText(p, QRectF(323, 256, 70, 10), "MASTER", fontSmall, plate);
    // The cross-fader's legend goes left of its hot spot, level with the slot: inside the hot spot
    // the selected and conflict looks would cover it.
    const PixelRect& rcCross = layout.aFaders[5].rc;
    const double yCross = (rcCross.nTop + rcCross.nBottom) / 2.0;
    DrawText(p, QRectF(rcCross.nLeft - 84, yCross - 5, 78, 10), "CROSS-FADER", fontSmall, plate,
             Qt::AlignRight | Qt::AlignVCenter);
    const QFont fontVertical = PixelFont(kSansFamily, 7, QFont::Bold);
    const double xLeft = layout.aFaders[0].rc.nLeft - 8.0;
    const double xRight = layout.aFaders[1].rc.nRight + 8.0;
    VerticalText(p, QPointF(xLeft, 197), "PITCH", fontVertical, t.print);
    VerticalText(p, QPointF(xRight, 197), "PITCH", fontVertical, t.print);
    // EQ legends upright in the narrow gap between the kill buttons and the knobs.
    const QFont fontEq = PixelFont(kNarrowFamily, 7, QFont::Bold);
    for (int nRow = 0; nRow < 3; ++nRow)
    {
        const char* const aNames[3] = {"TREBLE", "MID", "BASS"};
        const double y = 65.0 + nRow * 57.0;
        VerticalText(p, QPointF(268, y), aNames[nRow], fontEq, plate);
        VerticalText(p, QPointF(449, y), aNames[nRow], fontEq, plate);
    }
    if (layout.nModel == 0)
    {
        // Power lamp and the product line in the free upper-left corner.
        p.setPen(QPen(QColor(0x6f, 0x78, 0x84), 1));
        QRadialGradient lamp(QPointF(24, 36), 5);
        lamp.setColorAt(0, QColor(0xff, 0xe0, 0xb0));
        lamp.setColorAt(1, t.accent);
        p.setBrush(lamp);
        p.drawEllipse(QPointF(25, 37), 4, 4);
        DrawText(p, QRectF(34, 31, 90, 12), "POWER", PixelFont(kNarrowFamily, 8, QFont::Bold), t.print,
                 Qt::AlignLeft | Qt::AlignVCenter);
        DrawText(p, QRectF(18, 52, 108, 12), "DJ CONTROLLER", PixelFont(kBrandFamily, 9, QFont::Bold),
                 t.print, Qt::AlignLeft | Qt::AlignVCenter);
        DrawText(p, QRectF(18, 64, 108, 12), "USB  \u00b7  MIDI", PixelFont(kBrandFamily, 8), t.print,
                 Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Brand.
    ModelBrand(p, QRectF(592, 22, 110, 48), t, t.bDark ? QColor(0xf0, 0xf3, 0xf6) : QColor(0x22, 0x28, 0x30));
}

void Controls(QPainter& p, const ModelLayout& layout, const Theme& t)
{
    const char* const* aLegends = layout.nModel == 0 ? kArdoLegends : kBelvikLegends;
    // Members that share a place are drawn once, by the first of them.
    std::set<std::tuple<int, int, int, int>> drawn;
    auto First = [&drawn](const PixelRect& rc) {
        return drawn.insert({rc.nLeft, rc.nTop, rc.nRight, rc.nBottom}).second;
    };
    for (std::size_t i = 0; i < layout.aButtons.size(); ++i)
    {
        const HotSpotLayout& hs = layout.aButtons[i];
        if (!First(hs.rc))
            continue;
        const int nButton = static_cast<int>(i) + 1;
        const QString strLegend = QString::fromLatin1(aLegends[i]);
        const bool bPad = layout.nModel == 1 && hs.eGroup == ImageGroup::ButtonLed && strLegend.isEmpty();
        Cap(p, hs, strLegend, nButton, t, bPad);
    }
    for (std::size_t i = 0; i < layout.aPots.size(); ++i)
    {
        if (First(layout.aPots[i].rc))
            Pot(p, layout.aPots[i].rc, t, static_cast<int>(i) < 2 * layout.nEncoderPairs);
    }
    for (const HotSpotLayout& hs : layout.aFaders)
        Fader(p, hs.rc, t);
    for (const HotSpotLayout& hs : layout.aJogs)
        JogWheel(p, hs.rc, t);
}

void BelvikExtras(QPainter& p, const Theme& t)
{
    const ModelLayout& layout = GetModelLayout(1);
    // Dark inset for the two monitor knobs (pots 12 and 13) on the light plate, around the knobs and
    // their white captions. Its bottom edge ends on the knobs' lower edge, so the black caption of
    // the button below stays on the light plate.
    const HotSpotLayout& monitor = layout.aPots[11];
    const HotSpotLayout& volume = layout.aPots[12];
    const QRectF rcInset(monitor.rcCaption.nLeft - 2.5, monitor.rcCaption.nTop - 1.5,
                         volume.rc.nRight - monitor.rcCaption.nLeft + 6,
                         monitor.rc.nBottom - monitor.rcCaption.nTop + 2);
    Panel(p, rcInset, 6, t.insetFill, t.insetFill.darker(110), t.insetEdge);
    // Encoder section with its ctrl-state switches.
    Panel(p, QRectF(10.5, 23.5, 106, 88), 8, t.deckPanel, t.deckPanel.darker(104), t.deckPanelEdge);
    // Light tags under the shift buttons, where the state-shift captions show.
    for (const ButtonPair& twin : layout.aStateTwins)
    {
        const QRectF rc = ToRectF(layout.aButtons[twin.nSecond - 1].rcCaption).adjusted(0, 0.5, 0, 0);
        p.fillPath(RoundRect(rc, 2), QColor(0xc9, 0xd0, 0xd8));
    }
}

void DrawPicture(QImage& image, const ModelLayout& layout, const Theme& t)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Body(p, layout, t);
    if (layout.nModel == 1)
        BelvikExtras(p, t);
    Controls(p, layout, t);
}

// Outlines every rectangle of the layout on a copy of the picture.
QImage CheckImage(const QImage& picture, const ModelLayout& layout)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    const QFont font = PixelFont(kSansFamily, 7, QFont::Bold);
    auto Outline = [&p, &font](const PixelRect& rc, QColor colour, const QString& strText)
    {
        p.setPen(QPen(colour, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rc.nLeft + 0.5, rc.nTop + 0.5, rc.Width() - 1, rc.Height() - 1));
        if (!strText.isEmpty())
            DrawText(p, ToRectF(rc), strText, font, colour, Qt::AlignLeft | Qt::AlignVCenter);
    };
    auto Kind = [&](std::span<const HotSpotLayout> a, const char* pszLetter)
    {
        for (std::size_t i = 0; i < a.size(); ++i)
        {
            Outline(a[i].rc, QColor(255, 0, 0), {});
            Outline(a[i].rcCaption, QColor(0, 120, 255), QString("%1%2").arg(pszLetter).arg(i + 1));
            if (a[i].nDotShape != kNoDot)
            {
                const LedDotShape& dot = kLedDotShapes[a[i].nDotShape];
                p.setPen(QPen(QColor(255, 0, 255), 1));
                p.drawEllipse(QRectF(a[i].rc.nLeft + dot.nX, a[i].rc.nTop + dot.nY, dot.nWidth, dot.nHeight));
            }
        }
    };
    Kind(layout.aButtons, "B");
    Kind(layout.aPots, "P");
    Kind(layout.aFaders, "F");
    Kind(layout.aJogs, "J");
    for (const OverlayLayout& overlay : layout.aOverlaysA)
        Outline(overlay.rc, QColor(0, 200, 0), {});
    for (const OverlayLayout& overlay : layout.aOverlaysB)
        Outline(overlay.rc, QColor(0, 200, 0), {});
    for (const PixelRect& rc : kViewTabRects)
        Outline(rc, QColor(255, 160, 0), {});
    return image;
}

} // namespace

void RenderControllerPictures(COutput& out)
{
    const Theme aThemes[2] = {ArdoTheme(), BelvikTheme()};
    for (int nModel = 0; nModel < 2; ++nModel)
    {
        const ModelLayout& layout = GetModelLayout(nModel);
        QImage image = NewImage(layout.rcPicture.Width(), layout.rcPicture.Height());
        DrawPicture(image, layout, aThemes[nModel]);
        const QImage bitmap = image.convertToFormat(QImage::Format_RGB32);
        out.Save(bitmap, QString("bmp/%1.bmp").arg(layout.nPictureBitmap));
        out.Save(bitmap, QString("check/picture_model%1.png").arg(nModel), false);
        out.Save(CheckImage(bitmap, layout), QString("check/layout_model%1.png").arg(nModel), false);

        // The same drawing at twice the pixels, for screens at 200 % (and 150 %, which Qt draws
        // from it): the painter takes the image's pixel ratio, so the drawing code is the same.
        QImage sharp = NewImage(2 * layout.rcPicture.Width(), 2 * layout.rcPicture.Height());
        sharp.setDevicePixelRatio(2.0);
        DrawPicture(sharp, layout, aThemes[nModel]);
        out.Save(sharp.convertToFormat(QImage::Format_RGB32),
                 ImagePath("bmp/%1.bmp", layout.nPictureBitmap, 2.0));
    }
}
