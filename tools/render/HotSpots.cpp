// Images drawn over the controller picture: the five looks of every hot-spot group, the three looks
// of each view tab and the two images of each shift overlay. All are PNG with transparency.

#include "Draw.h"

#include "res/ResourceIds.h"
#include "res/StringTable.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace
{

bool IsRound(ImageGroup eGroup)
{
    return eGroup == ImageGroup::Pot || eGroup == ImageGroup::Jog;
}

QPainterPath Outline(ImageGroup eGroup, const QRectF& rc)
{
    QPainterPath path;
    if (IsRound(eGroup))
    {
        const double r = std::min(rc.width(), rc.height()) / 2;
        path.addEllipse(rc.center(), r, r);
    }
    else
        path.addRoundedRect(rc, 5, 5);
    return path;
}

// The look colours follow the LED dot colours, so a hot spot and its lamp tell the same.
QImage HotSpotImage(const ImageGroupInfo& info, Look eLook, double dRatio)
{
    QImage image = NewImage(info.nWidth, info.nHeight, Qt::transparent, dRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rc(0, 0, info.nWidth, info.nHeight);
    if (eLook == Look::Plain)
    {
        // Subtle: a faint edge that shows the control is clickable on light and dark pictures.
        p.setPen(QPen(QColor(120, 130, 140, 90), 1));
        p.drawPath(Outline(info.eGroup, rc.adjusted(0.5, 0.5, -0.5, -0.5)));
        return image;
    }
    const QColor colour = Argb(kLookDotColours[static_cast<int>(eLook)]);
    const bool bLarge = std::min(info.nWidth, info.nHeight) >= 50;
    const double dWidth = bLarge ? 3 : 1.6;
    // A light tint over the control, a soft glow just inside the edge, a dark rim for contrast on
    // light pictures and a crisp line in the look's colour.
    QColor tint = colour;
    tint.setAlpha(eLook == Look::ConflictPrompt ? 34 : 20);
    p.fillPath(Outline(info.eGroup, rc.adjusted(2, 2, -2, -2)), tint);
    for (int i = 2; i >= 1; --i)
    {
        QColor glow = colour;
        glow.setAlpha(bLarge ? 40 + 30 * (2 - i) : 30 + 25 * (2 - i));
        p.setPen(QPen(glow, dWidth + (bLarge ? 3 : 1.5) * i));
        p.setBrush(Qt::NoBrush);
        const double d = 1 + dWidth / 2 + (bLarge ? 1.5 : 0.75) * i;
        p.drawPath(Outline(info.eGroup, rc.adjusted(d, d, -d, -d)));
    }
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.drawPath(Outline(info.eGroup, rc.adjusted(0.5, 0.5, -0.5, -0.5)));
    p.setPen(QPen(colour, dWidth));
    const double d = 1 + dWidth / 2;
    p.drawPath(Outline(info.eGroup, rc.adjusted(d, d, -d, -d)));
    if (eLook == Look::ConflictPrompt || eLook == Look::Conflict)
    {
        // A second, inner line makes the two conflict looks unmistakable.
        p.setPen(QPen(colour, 1, eLook == Look::ConflictPrompt ? Qt::SolidLine : Qt::DashLine));
        const double dd = d + dWidth + 1.5;
        p.drawPath(Outline(info.eGroup, rc.adjusted(dd, dd, -dd, -dd)));
    }
    return image;
}

QImage TabImage(const PixelRect& rcTab, const QString& strText, TabLook eLook, double dRatio)
{
    QImage image = NewImage(rcTab.Width(), rcTab.Height(), Qt::transparent, dRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rc(0.5, 0.5, rcTab.Width() - 1, rcTab.Height() + 6);
    QPainterPath path;
    path.addRoundedRect(rc, 5, 5);
    QColor top, bottom, text, edge;
    switch (eLook)
    {
    case TabLook::Normal:
        top = QColor(0x4a, 0x51, 0x5b);
        bottom = QColor(0x30, 0x35, 0x3c);
        text = QColor(0xc4, 0xcb, 0xd3);
        edge = QColor(0x62, 0x6a, 0x75);
        break;
    case TabLook::Selected:
        top = QColor(0x5c, 0xd6, 0xff);
        bottom = QColor(0x1f, 0x8f, 0xd8);
        text = QColor(0xff, 0xff, 0xff);
        edge = QColor(0xa8, 0xe8, 0xff);
        break;
    case TabLook::Hover:
        top = QColor(0x6a, 0x73, 0x7e);
        bottom = QColor(0x46, 0x4d, 0x57);
        text = QColor(0xff, 0xff, 0xff);
        edge = QColor(0x8d, 0x97, 0xa3);
        break;
    }
    QLinearGradient g(0, 0, 0, rcTab.Height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillPath(path, g);
    p.setPen(QPen(edge, 1));
    p.drawPath(path);
    DrawText(p, QRectF(0, 0, rcTab.Width(), rcTab.Height()), strText,
             PixelFont(kSansFamily, 8.5, QFont::Bold), text);
    return image;
}

QImage OverlayImage(const OverlayLayout& overlay, bool bShiftOn, double dRatio)
{
    QImage image = NewImage(overlay.rc.Width(), overlay.rc.Height(), Qt::transparent, dRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rc(0.5, 0.5, overlay.rc.Width() - 1, overlay.rc.Height() - 1);
    QPainterPath path;
    path.addRoundedRect(rc, 3, 3);
    const QColor amber(0xff, 0xa5, 0x2e);
    if (bShiftOn)
    {
        p.fillPath(path, QColor(0x3a, 0x24, 0x08));
        p.setPen(QPen(amber, 1));
    }
    else
    {
        p.fillPath(path, QColor(0x14, 0x16, 0x19));
        p.setPen(QPen(QColor(0x4a, 0x51, 0x5c), 1));
    }
    p.drawPath(path);
    const QString str = QString::fromLatin1(bShiftOn ? overlay.pszShiftOn : overlay.pszShiftOff);
    const double dPx = str.size() > 3 ? 6.5 : 7.5;
    DrawText(p, QRectF(0, 0, overlay.rc.Width(), overlay.rc.Height()), str,
             PixelFont(kSansFamily, dPx, QFont::Bold),
             bShiftOn ? QColor(0xff, 0xd8, 0x9a) : QColor(0x8d, 0x97, 0xa3));
    return image;
}

} // namespace

void RenderHotSpotImages(COutput& out)
{
    for (int g = 0; g < kImageGroupCount; ++g)
    {
        const ImageGroupInfo& info = GetImageGroupInfo(static_cast<ImageGroup>(g));
        for (int l = 0; l < kLookCount; ++l)
        {
            const Look eLook = static_cast<Look>(l);
            for (double dRatio : kPixelRatios)
                out.Save(HotSpotImage(info, eLook, dRatio),
                         ImagePath("png/%1.png", HotSpotPngId(info.eGroup, eLook), dRatio));
        }
    }
    const int aTabStrings[3] = {kIdsViewButtons, kIdsViewLeds, kIdsViewBlinkingLeds};
    for (int nTab = 0; nTab < 3; ++nTab)
    {
        const QString strText = QString::fromLatin1(LoadResString(aTabStrings[nTab]).c_str());
        for (int l = 0; l < kTabLookCount; ++l)
        {
            const TabLook eLook = static_cast<TabLook>(l);
            for (double dRatio : kPixelRatios)
                out.Save(TabImage(kViewTabRects[nTab], strText, eLook, dRatio),
                         ImagePath("png/%1.png", ViewTabPngId(nTab, eLook), dRatio));
        }
    }
    const ModelLayout& layout = GetModelLayout(1);
    int nOverlay = 0;
    for (auto deck : {layout.aOverlaysA, layout.aOverlaysB})
    {
        for (const OverlayLayout& overlay : deck)
        {
            for (bool bOn : {false, true})
                for (double dRatio : kPixelRatios)
                    out.Save(OverlayImage(overlay, bOn, dRatio),
                             ImagePath("png/%1.png", OverlayPngId(nOverlay, bOn), dRatio));
            ++nOverlay;
        }
    }
}
