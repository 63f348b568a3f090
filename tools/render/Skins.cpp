// Bitmaps of the windows: the skinned buttons' faces, the property panel's backgrounds, the dialog
// picture, the start picture, and the program icon. Skin bitmaps mark the pixels that let the
// parent show through with pure magenta (0xFF00FF), the skinned button's transparent colour.

#include "Draw.h"

#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace
{

const QColor kSkinTransparent(0xFF, 0x00, 0xFF);

// Base units of the dialog font as Windows computes them for the template font at 96 dots per
// inch: the average width of the 52 letters and the character height, ascent and descent each
// rounded up (Liberation Sans has the metrics of the Windows dialog font; 6 x 13 for 8 points).
struct BaseUnits
{
    int nWidth;
    int nHeight;

    int X(int nDlu) const { return (nDlu * nWidth * 2 + 4) / 8; }
    int Y(int nDlu) const { return (nDlu * nHeight * 2 + 8) / 16; }
};

BaseUnits DialogBaseUnits()
{
    QFont font("Liberation Sans");
    font.setPixelSize(static_cast<int>(8 * 96.0 / 72.0 + 0.5));
    const QFontMetricsF metrics(font);
    const int nAlphabet =
        qRound(metrics.horizontalAdvance("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    const int nHeight = static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
    return {(nAlphabet / 26 + 1) / 2, nHeight};
}

QSize PixelSize(const BaseUnits& units, const DialogControl& ctl)
{
    return QSize(units.X(ctl.rc.nLeft + ctl.rc.nWidth) - units.X(ctl.rc.nLeft),
                 units.Y(ctl.rc.nTop + ctl.rc.nHeight) - units.Y(ctl.rc.nTop));
}

enum class Face
{
    Normal,
    Pressed,
    Hover,
    Disabled,
};

struct SkinColours
{
    QColor top, bottom, edge;
};

SkinColours FaceColours(QColor base, Face eFace)
{
    switch (eFace)
    {
    case Face::Normal:
        return {base.lighter(125), base.darker(115), base.darker(170)};
    case Face::Pressed:
        return {base.darker(135), base.darker(110), base.darker(190)};
    case Face::Hover:
        return {base.lighter(155), base.lighter(110), base.lighter(105)};
    case Face::Disabled:
        break;
    }
    return {QColor(0x9c, 0xa3, 0xab), QColor(0x83, 0x8a, 0x93), QColor(0x6b, 0x72, 0x7a)};
}

// A rounded button face; the corners outside the rounding are the transparent colour. The
// caption is drawn by the button itself. nIndicator: 0 none, 1 lit radio lamp, 2 dark radio lamp.
QImage SkinFace(QSize size, QColor base, Face eFace, int nIndicator, double dRatio)
{
    QImage image = NewImage(size.width(), size.height(), kSkinTransparent, dRatio);
    QPainter p(&image);
    // Without antialiasing, so that every pixel is either face or exactly the transparent colour.
    const QRectF rc(0, 0, size.width() - 1, size.height() - 1);
    QPainterPath path;
    path.addRoundedRect(rc, 5, 5);
    const SkinColours c = FaceColours(base, eFace);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, c.top);
    g.setColorAt(0.5, c.top.darker(108));
    g.setColorAt(0.51, c.bottom.lighter(104));
    g.setColorAt(1, c.bottom);
    p.setPen(QPen(c.edge, 1));
    p.setBrush(g);
    p.drawPath(path);
    if (eFace != Face::Pressed)
    {
        p.setPen(QPen(QColor(255, 255, 255, eFace == Face::Disabled ? 50 : 90), 1));
        p.drawLine(QPointF(5, 1), QPointF(size.width() - 6, 1));
    }
    if (nIndicator != 0)
    {
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(10, size.height() / 2.0);
        p.setPen(QPen(QColor(0x10, 0x14, 0x18), 1));
        if (nIndicator == 1)
        {
            QRadialGradient lamp(centre - QPointF(1.5, 1.5), 6);
            lamp.setColorAt(0, QColor(0xd8, 0xff, 0xd0));
            lamp.setColorAt(1, QColor(0x2e, 0xc8, 0x3c));
            p.setBrush(lamp);
        }
        else
            p.setBrush(QColor(0x33, 0x3a, 0x42));
        p.drawEllipse(centre, 4.5, 4.5);
    }
    return image;
}

// Saves bitmap nId drawn by draw at every pixel ratio.
template <typename Draw> void SaveBitmap(COutput& out, int nId, const Draw& draw)
{
    for (double dRatio : kPixelRatios)
        out.Save(draw(dRatio).convertToFormat(QImage::Format_RGB32), ImagePath("bmp/%1.bmp", nId, dRatio));
}

void SaveSkin(COutput& out, QSize size, QColor base, int nNormal, int nPressed, int nHover, int nDisabled)
{
    const std::pair<Face, int> aFaces[] = {{Face::Normal, nNormal},
                                           {Face::Pressed, nPressed},
                                           {Face::Hover, nHover},
                                           {Face::Disabled, nDisabled}};
    for (const auto& [eFace, nId] : aFaces)
        SaveBitmap(out, nId, [&](double dRatio) { return SkinFace(size, base, eFace, 0, dRatio); });
}

// The panel background: a frame, a header band and a well under every transparent edit field, at
// the template's places. bJogRows adds the wells of the two jog rows.
QImage PanelBackground(const BaseUnits& units, const DialogTemplate& dlg, bool bJogRows, double dRatio)
{
    const DialogControl* pJog = FindDialogControl(dlg, kIdcPanelJogPicture);
    const DialogControl* pShort = FindDialogControl(dlg, kIdcPanelPicture);
    const DialogControl& area = bJogRows ? *pJog : *pShort;
    const QSize size = PixelSize(units, area);
    const int nOriginX = units.X(area.rc.nLeft);
    const int nOriginY = units.Y(area.rc.nTop);
    auto Rect = [&](const DialogControl& ctl)
    {
        const int l = units.X(ctl.rc.nLeft) - nOriginX;
        const int t = units.Y(ctl.rc.nTop) - nOriginY;
        return QRectF(l, t, units.X(ctl.rc.nLeft + ctl.rc.nWidth) - nOriginX - l,
                      units.Y(ctl.rc.nTop + ctl.rc.nHeight) - nOriginY - t);
    };

    QImage image = NewImage(size.width(), size.height(), Qt::transparent, dRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(0x33, 0x38, 0x40));
    bg.setColorAt(1, QColor(0x22, 0x26, 0x2c));
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    // Inner card.
    const QRectF rcCard(4.5, 3.5, size.width() - 9, size.height() - 7);
    QPainterPath card;
    card.addRoundedRect(rcCard, 8, 8);
    QLinearGradient cardFill(0, 0, 0, size.height());
    cardFill.setColorAt(0, QColor(0xf3, 0xf5, 0xf7));
    cardFill.setColorAt(1, QColor(0xe0, 0xe4, 0xe9));
    p.fillPath(card, cardFill);
    p.setPen(QPen(QColor(0x8d, 0x97, 0xa3), 1));
    p.drawPath(card);

    // Header band behind "Factory Settings" and "Your Settings".
    const DialogControl* pHeader = FindDialogControl(dlg, kIdcHeaderFactory);
    const QRectF rcHeader = Rect(*pHeader);
    QPainterPath band;
    band.addRoundedRect(
        QRectF(rcCard.left() + 1, rcCard.top() + 1, rcCard.width() - 2, rcHeader.bottom() - rcCard.top() + 1),
        7, 7);
    p.fillPath(band, QColor(0xd0, 0xd7, 0xdf));

    // Alternate row stripes, one per caption row.
    const int aRows[] = {kIdcCaptionReference,   kIdcCaptionName,   kIdcCaptionType,
                         kIdcCaptionDirection,   kIdcCaptionMidi,   kIdcCaptionFirstValue,
                         kIdcCaptionSecondValue, kIdcCaptionCwSlow, kIdcCaptionCwFast};
    const DialogControl* pButton = FindDialogControl(dlg, kIdcResetAll);
    const double xStripeEnd = Rect(*pButton).left() - 8;
    int nStripe = 0;
    for (int nId : aRows)
    {
        const bool bJogRow = nId == kIdcCaptionCwSlow || nId == kIdcCaptionCwFast;
        if (bJogRow && !bJogRows)
            continue;
        const QRectF rcRow = Rect(*FindDialogControl(dlg, nId));
        if (nStripe++ % 2 == 0)
            p.fillRect(QRectF(rcCard.left() + 4, rcRow.top() - 2, xStripeEnd - rcCard.left() - 4,
                              rcRow.height() + 4),
                       QColor(0xff, 0xff, 0xff, 150));
    }

    // Wells of the transparent edit fields. The message row's well spans the message field and, in
    // Dec View, the data field beside the type list.
    auto Well = [&p](const QRectF& rc)
    {
        QPainterPath path;
        path.addRoundedRect(rc.adjusted(-0.5, 0.5, 0.5, -0.5), 3, 3);
        p.fillPath(path, QColor(0xff, 0xff, 0xff));
        p.setPen(QPen(QColor(0x7d, 0x87, 0x93), 1));
        p.drawPath(path);
        p.setPen(QPen(QColor(0, 0, 0, 30), 1));
        p.drawLine(QPointF(rc.left(), rc.top()), QPointF(rc.right(), rc.top()));
    };
    Well(Rect(*FindDialogControl(dlg, kIdcUserName)));
    const QRectF rcMidi = Rect(*FindDialogControl(dlg, kIdcUserMidi));
    const QRectF rcData = Rect(*FindDialogControl(dlg, kIdcUserData1));
    Well(QRectF(rcMidi.topLeft(), QPointF(rcData.right(), rcData.bottom())));
    for (int nId : {kIdcUserFirstValue, kIdcUserSecondValue})
        Well(Rect(*FindDialogControl(dlg, nId)));
    if (bJogRows)
    {
        for (int nId : {kIdcUserCwSlow, kIdcUserCwFast})
            Well(Rect(*FindDialogControl(dlg, nId)));
    }
    // A divider between the rows and the button column.
    p.setPen(QPen(QColor(0xb4, 0xbc, 0xc6), 1));
    p.drawLine(QPointF(xStripeEnd + 0.5, rcHeader.bottom() + 4),
               QPointF(xStripeEnd + 0.5, rcCard.bottom() - 6));
    return image;
}

void JogSilhouette(QPainter& p, QPointF c, double r, QColor colour)
{
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(colour, 1));
    for (double rr = r - 10; rr > 18; rr -= 7)
        p.drawEllipse(c, rr, rr);
}

QImage StartPicture(QSize size, double dRatio)
{
    QImage image = NewImage(size.width(), size.height(), Qt::transparent, dRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, size.width(), size.height());
    bg.setColorAt(0, QColor(0x2b, 0x30, 0x38));
    bg.setColorAt(1, QColor(0x14, 0x16, 0x1a));
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    JogSilhouette(p, QPointF(150, 300), 120, QColor(255, 255, 255, 22));
    JogSilhouette(p, QPointF(size.width() - 150, 300), 120, QColor(255, 255, 255, 22));
    // Fader slots between the silhouettes.
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(size.width() / 2.0 - 60 + i * 55, 250, 6, 110), QColor(255, 255, 255, 20));

    QFont title = PixelFont(kBrandFamily, 46, QFont::Bold);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    DrawText(p, QRectF(0, 110, size.width(), 60), "Sorvantine", title, QColor(0xf2, 0xf5, 0xf8));
    DrawText(p, QRectF(0, 170, size.width(), 24), "MIDI mapping for the Velmaran Mixdeck Ardo and Belvik",
             PixelFont(kSansFamily, 14), QColor(0x5c, 0xd6, 0xff));
    DrawText(p, QRectF(0, 400, size.width(), 20),
             "Connect your controller and choose File > New to read its mapping.", PixelFont(kSansFamily, 12),
             QColor(0xb4, 0xbc, 0xc6));
    DrawText(p, QRectF(0, 420, size.width(), 20),
             "Once New has found your controller, File > Load opens a saved map on it.",
             PixelFont(kSansFamily, 12), QColor(0x8d, 0x97, 0xa3));
    return image;
}

QImage DialogPicture(QSize size, double dRatio)
{
    QImage image = NewImage(size.width(), size.height(), Qt::transparent, dRatio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(0xf4, 0xf6, 0xf8));
    bg.setColorAt(1, QColor(0xd9, 0xde, 0xe4));
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    // A faint platter in the lower right corner and an accent line at the top.
    JogSilhouette(p, QPointF(size.width() - 30, size.height() - 20), 70, QColor(0x1f, 0x8f, 0xd8, 28));
    p.fillRect(QRectF(0, 0, size.width(), 3), QColor(0x1f, 0x8f, 0xd8));
    return image;
}

QImage Icon(int nSize)
{
    QImage image = NewImage(nSize, nSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = nSize / 64.0;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 12 * s, 12 * s);
    QLinearGradient g(0, 0, 0, nSize);
    g.setColorAt(0, QColor(0x3a, 0x3f, 0x48));
    g.setColorAt(1, QColor(0x14, 0x16, 0x19));
    p.fillPath(tile, g);
    const QPointF c(32 * s, 32 * s);
    QRadialGradient platter(c - QPointF(6 * s, 6 * s), 30 * s);
    platter.setColorAt(0, QColor(0x5c, 0xd6, 0xff));
    platter.setColorAt(1, QColor(0x1f, 0x6f, 0xb8));
    p.setPen(QPen(QColor(0x0b, 0x0c, 0x0e), 1.5 * s));
    p.setBrush(platter);
    p.drawEllipse(c, 23 * s, 23 * s);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1 * s));
    p.setBrush(Qt::NoBrush);
    for (double r = 19; r > 9; r -= 3.5)
        p.drawEllipse(c, r * s, r * s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xf5, 0xf8));
    p.drawEllipse(c, 7 * s, 7 * s);
    p.setPen(QPen(QColor(0xff, 0xa5, 0x2e), 3.5 * s, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32 * s, 11 * s), QPointF(32 * s, 18 * s));
    return image;
}

} // namespace

void RenderSkins(COutput& out)
{
    const BaseUnits units = DialogBaseUnits();
    const DialogTemplate& main = *FindDialogTemplate(kIddMain);
    const DialogTemplate& learn = *FindDialogTemplate(kIddLearn);

    const QColor blue(0x2a, 0x7f, 0xc9);
    const QColor grey(0x5a, 0x63, 0x6e);
    const QColor red(0xb8, 0x45, 0x3c);
    const QColor green(0x2e, 0x9a, 0x4a);
    SaveSkin(out, PixelSize(units, *FindDialogControl(main, kIdcApply)), blue, kIdbApplyNormal,
             kIdbApplyPressed, kIdbApplyHover, kIdbApplyDisabled);
    SaveSkin(out, PixelSize(units, *FindDialogControl(main, kIdcCancelEdit)), grey, kIdbCancelNormal,
             kIdbCancelPressed, kIdbCancelHover, kIdbCancelDisabled);
    SaveSkin(out, PixelSize(units, *FindDialogControl(main, kIdcResetAll)), red, kIdbResetAllNormal,
             kIdbResetAllPressed, kIdbResetAllHover, kIdbResetAllDisabled);
    SaveSkin(out, PixelSize(units, *FindDialogControl(learn, kIdOk)), green, kIdbLearnOkNormal,
             kIdbLearnOkPressed, kIdbLearnOkHover, kIdbLearnOkDisabled);

    // The view buttons show one face for every state: a lit lamp while their view is active.
    const QSize viewSize = PixelSize(units, *FindDialogControl(main, kIdcDecView));
    const std::pair<int, int> aViewFaces[] = {
        {kIdbDecViewActive, 1}, {kIdbDecViewInactive, 2}, {kIdbHexViewActive, 1}, {kIdbHexViewInactive, 2}};
    for (const auto& [nId, nIndicator] : aViewFaces)
        SaveBitmap(out, nId,
                   [&](double dRatio) { return SkinFace(viewSize, grey, Face::Normal, nIndicator, dRatio); });

    SaveBitmap(out, kIdbPanel, [&](double dRatio) { return PanelBackground(units, main, true, dRatio); });
    SaveBitmap(out, kIdbPanelShort,
               [&](double dRatio) { return PanelBackground(units, main, false, dRatio); });

    const QSize startSize = PixelSize(units, *FindDialogControl(main, kIdcStartPicture));
    const ModelLayout& layout = GetModelLayout(0);
    const QSize startPictureSize(layout.rcPicture.Width(),
                                 std::max(startSize.height(), layout.rcPicture.Height()));
    SaveBitmap(out, kIdbStartPicture, [&](double dRatio) { return StartPicture(startPictureSize, dRatio); });
    // The dialog picture covers the largest dialog that shows it.
    int nWidth = 0;
    int nHeight = 0;
    for (int nId : {kIddDetect, kIddLearn, kIddLearning})
    {
        const DialogTemplate& dlg = *FindDialogTemplate(nId);
        nWidth = std::max(nWidth, units.X(dlg.nWidth));
        nHeight = std::max(nHeight, units.Y(dlg.nHeight));
    }
    SaveBitmap(out, kIdbDialog, [&](double dRatio) { return DialogPicture(QSize(nWidth, nHeight), dRatio); });
    out.Save(Icon(64), QString("icon/%1.png").arg(kIdiMain));
}
