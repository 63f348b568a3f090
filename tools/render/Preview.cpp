// Debugging aid, not a resource: the controller pictures with hot-spot looks, view tabs, LED dots
// and overlays composed over them as the editor would show them.

#include "Draw.h"

#include "res/ResourceIds.h"

namespace
{

QImage Load(const QString& strDir, const QString& strRel)
{
    return QImage(strDir + "/" + strRel).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void Put(QPainter& p, const QString& strDir, int nPng, const PixelRect& rc)
{
    p.drawImage(QPointF(rc.nLeft, rc.nTop), Load(strDir, QString("png/%1.png").arg(nPng)));
}

} // namespace

void RenderPreviews(COutput& out, const QString& strDir)
{
    for (int nModel = 0; nModel < 2; ++nModel)
    {
        const ModelLayout& layout = GetModelLayout(nModel);
        QImage image = Load(strDir, QString("bmp/%1.bmp").arg(layout.nPictureBitmap));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Buttons cycle through the five looks; the first LED button of each look shows its dot.
        for (std::size_t i = 0; i < layout.aButtons.size(); ++i)
        {
            const HotSpotLayout& hs = layout.aButtons[i];
            const Look eLook = static_cast<Look>(i % kLookCount);
            Put(p, strDir, HotSpotPngId(hs.eGroup, eLook), hs.rc);
            if (hs.nDotShape != kNoDot && hs.eGroup != ImageGroup::StateSwitch)
            {
                const LedDotShape& dot = kLedDotShapes[hs.nDotShape];
                p.setPen(Qt::NoPen);
                p.setBrush(Argb(kLookDotColours[static_cast<int>(eLook)]));
                p.drawEllipse(QRectF(hs.rc.nLeft + dot.nX, hs.rc.nTop + dot.nY, dot.nWidth, dot.nHeight));
            }
        }
        for (auto a : {layout.aPots, layout.aFaders, layout.aJogs})
        {
            for (std::size_t i = 0; i < a.size(); ++i)
                Put(p, strDir, HotSpotPngId(a[i].eGroup, static_cast<Look>((i + 2) % kLookCount)), a[i].rc);
        }
        for (int nTab = 0; nTab < 3; ++nTab)
            Put(p, strDir, ViewTabPngId(nTab, static_cast<TabLook>(nTab)), kViewTabRects[nTab]);
        int nOverlay = 0;
        for (auto deck : {layout.aOverlaysA, layout.aOverlaysB})
        {
            for (const OverlayLayout& overlay : deck)
            {
                Put(p, strDir, OverlayPngId(nOverlay, nOverlay < 8), overlay.rc);
                ++nOverlay;
            }
        }
        // Captions as the editor writes them.
        for (auto a : {layout.aButtons, layout.aPots, layout.aFaders, layout.aJogs})
        {
            for (std::size_t i = 0; i < a.size(); ++i)
            {
                const char cLetter = a.data() == layout.aButtons.data() ? (nModel == 1 && i >= 58 ? 'S' : 'B')
                                     : a.data() == layout.aPots.data()  ? 'P'
                                     : a.data() == layout.aFaders.data() ? 'F'
                                                                         : 'J';
                const int nNumber = cLetter == 'S' ? static_cast<int>(i) - 57 : static_cast<int>(i) + 1;
                DrawText(p, ToRectF(a[i].rcCaption),
                         QString("%1%2").arg(cLetter).arg(nNumber, 2, 10, QChar('0')),
                         PixelFont("Verdana", 8, QFont::Bold), Argb(a[i].nCaptionColour),
                         (a[i].eCaptionAlign == CaptionAlign::Right ? Qt::AlignRight : Qt::AlignLeft) |
                             Qt::AlignVCenter);
            }
        }
        p.end();
        out.Save(image, QString("check/preview_model%1.png").arg(nModel), false);
    }
}
