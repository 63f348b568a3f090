#include "widgets/GdipButton.h"

#include "widgets/FocusMark.h"
#include "widgets/PNGResource.h"
#include "widgets/ResourcePath.h"
#include "widgets/TransparentControl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace
{

bool IsSlot(int nSlot)
{
    return nSlot >= 0 && nSlot < CGdipButton::kSlotCount;
}

const QImage kNoImage;

} // namespace

CGdipButton::CGdipButton(QWidget* pParent, int nCommandId, const QRect& rect, Qt::Alignment alignment,
                         CheckStyle checkStyle)
    : QAbstractButton(pParent), m_nCommandId(nCommandId), m_alignment(alignment & Qt::AlignHorizontal_Mask),
      m_checkStyle(checkStyle)
{
    if (m_alignment == Qt::Alignment())
        m_alignment = Qt::AlignHCenter;
    m_aCaptionColours.fill(QColor(Qt::black));
    ApplyCheckStyle(*this, checkStyle);
    // The surfaces cover the whole button: no background erase beneath them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setGeometry(rect);

    connect(this, &QAbstractButton::clicked, this, [this] { emit CommandClicked(m_nCommandId); });
    connect(this, &QAbstractButton::toggled, this,
            [this](bool bChecked)
            {
                if (bChecked && m_checkStyle == CheckStyle::Radio)
                    ClearRadioGroup(*this);
                update();
            });
}

bool CGdipButton::LoadImage(int nSlot, int nPngId)
{
    if (!IsSlot(nSlot))
        return false;
    CPNGResource image;
    const bool bLoaded = image.Load(nPngId);
    SetImage(nSlot, image.Image(), PngResourcePath(nPngId));
    return bLoaded;
}

bool CGdipButton::SetImage(int nSlot, const QImage& image, const QString& strSharpPath)
{
    if (!IsSlot(nSlot))
        return false;
    const auto nIndex = static_cast<std::size_t>(nSlot);
    m_aImages[nIndex].Attach(image);
    m_aSharpPaths[nIndex] = image.isNull() ? QString() : strSharpPath;
    m_aSharpImages[nIndex] = QImage();
    ClearRendered();
    return !image.isNull();
}

const QImage& CGdipButton::ImageFor(std::size_t nIndex, qreal dRatio)
{
    const QImage& image = m_aImages[nIndex].Image();
    if (dRatio <= 1.0 || m_aSharpPaths[nIndex].isEmpty())
        return image;
    QImage& sharp = m_aSharpImages[nIndex];
    if (sharp.isNull())
    {
        sharp = LoadSharpResourceImage(m_aSharpPaths[nIndex], image.size());
        // Without a drawing of twice the size, the slot stays with its own image.
        if (sharp.isNull())
            m_aSharpPaths[nIndex].clear();
    }
    return sharp.isNull() ? image : sharp;
}

const QImage& CGdipButton::SlotImage(int nSlot) const
{
    return IsSlot(nSlot) ? m_aImages[static_cast<std::size_t>(nSlot)].Image() : kNoImage;
}

void CGdipButton::SetCaptionColour(int nSlot, const QColor& colour)
{
    if (!IsSlot(nSlot))
        return;
    m_aCaptionColours[static_cast<std::size_t>(nSlot)] = colour;
    ClearRendered();
}

void CGdipButton::SetCurrentLook(int nSlot)
{
    if (!IsSlot(nSlot))
        return;
    m_nCurrentLook = nSlot;
    update();
}

const QImage& CGdipButton::Surface(int nSlot) const
{
    return IsSlot(nSlot) ? m_screen.aSurfaces[static_cast<std::size_t>(nSlot)] : kNoImage;
}

void CGdipButton::ClearRendered()
{
    m_bRendered = false;
    m_screen = SurfaceSet();
    m_own = SurfaceSet();
    update();
}

void CGdipButton::RenderSet(SurfaceSet& set, qreal dRatio)
{
    set.background = GrabBehind(*this, dRatio);
    for (int nSlot = 0; nSlot < kSlotCount; ++nSlot)
    {
        const auto nIndex = static_cast<std::size_t>(nSlot);
        if (m_aImages[nIndex].IsNull())
            continue;
        QImage surface = set.background.copy();
        QPainter painter(&surface);
        painter.drawImage(QPoint(0, 0), ImageFor(nIndex, dRatio));
        DrawCaption(painter, m_aCaptionColours[nIndex]);
        painter.end();
        set.aSurfaces[nIndex] = std::move(surface);
    }
}

void CGdipButton::Render()
{
    // A new caption needs new surfaces as well.
    if (m_bRendered && text() == m_strRenderedCaption)
        return;
    m_strRenderedCaption = text();
    const qreal dRatio = devicePixelRatioF();
    RenderSet(m_screen, dRatio);
    // A button rendered into an image of the window's own pixels (a picture export) draws its
    // 1x surfaces, made as on a screen at 100 %, so such an image is the same on every screen.
    m_own = SurfaceSet();
    if (dRatio != 1.0)
        RenderSet(m_own, 1.0);
    if (m_nCurrentLook < 0)
        m_nCurrentLook = 0;
    m_bRendered = true;
}

void CGdipButton::DrawOnCurrentSurface(const std::function<void(QPainter&)>& draw)
{
    Render();
    if (!IsSlot(m_nCurrentLook))
        return;
    const auto nIndex = static_cast<std::size_t>(m_nCurrentLook);
    if (m_screen.aSurfaces[nIndex].isNull())
        return;
    for (SurfaceSet* pSet : {&m_screen, &m_own})
    {
        QImage& surface = pSet->aSurfaces[nIndex];
        if (surface.isNull())
            continue;
        QPainter painter(&surface);
        draw(painter);
    }
    update();
}

void CGdipButton::DrawCaption(QPainter& painter, const QColor& colour) const
{
    const QString strCaption = text();
    if (strCaption.isEmpty())
        return;
    painter.setPen(colour);
    painter.setFont(font());
    const QRect rectClient = rect();
    QString strDrawn = strCaption;
    strDrawn.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!strDrawn.contains(QLatin1Char('\n')))
    {
        painter.drawText(rectClient, static_cast<int>(m_alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                         strDrawn);
        return;
    }
    // A block of several lines is centred vertically as a whole; lines wider than the button
    // wrap, and each wrapped line counts towards the block height.
    const QFontMetrics metrics(font());
    int nLines = 0;
    const int nWidth = std::max(1, rectClient.width());
    for (const QString& strLine : strDrawn.split(QLatin1Char('\n')))
        nLines += std::max(
            1, static_cast<int>(std::ceil(metrics.horizontalAdvance(strLine) / static_cast<double>(nWidth))));
    const int nBlockHeight = nLines * metrics.lineSpacing();
    const QRect rectBlock(0, (rectClient.height() - nBlockHeight) / 2, rectClient.width(), nBlockHeight);
    painter.drawText(rectBlock, static_cast<int>(m_alignment | Qt::AlignTop | Qt::TextWordWrap), strDrawn);
}

void CGdipButton::paintEvent(QPaintEvent*)
{
    Render();
    QPainter painter(this);
    const SurfaceSet& set = TargetPixelRatio(painter) == 1.0 && !m_own.background.isNull() ? m_own : m_screen;
    const QImage& surface =
        IsSlot(m_nCurrentLook) ? set.aSurfaces[static_cast<std::size_t>(m_nCurrentLook)] : kNoImage;
    painter.drawImage(QPoint(0, 0), surface.isNull() ? set.background : surface);
    if (hasFocus())
        DrawFocusMark(painter, rect());
}

void CGdipButton::resizeEvent(QResizeEvent* pEvent)
{
    QAbstractButton::resizeEvent(pEvent);
    ClearRendered();
}

void CGdipButton::changeEvent(QEvent* pEvent)
{
    QAbstractButton::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange)
        ClearRendered();
}

void CGdipButton::enterEvent(QEnterEvent* pEvent)
{
    QAbstractButton::enterEvent(pEvent);
    if (m_hover.OnEnter(*this))
        update();
}

void CGdipButton::leaveEvent(QEvent* pEvent)
{
    QAbstractButton::leaveEvent(pEvent);
    m_hover.OnLeave();
    // While the mouse is captured the pressed state follows the pointer instead.
    if (isDown() && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        setDown(false);
    update();
}

void CGdipButton::mousePressEvent(QMouseEvent* pEvent)
{
    m_hover.OnPress(*pEvent);
    QAbstractButton::mousePressEvent(pEvent);
}

void CGdipButton::mouseMoveEvent(QMouseEvent* pEvent)
{
    QAbstractButton::mouseMoveEvent(pEvent);
    if (m_hover.OnMove(*pEvent, *this))
        update();
}

void CGdipButton::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (IsPressAlreadyTaken(*pEvent, *this))
        return;
    mousePressEvent(pEvent);
}

void CGdipButton::nextCheckState()
{
    AdvanceCheck(*this, m_checkStyle);
}
