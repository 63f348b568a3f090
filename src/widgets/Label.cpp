#include "widgets/Label.h"

#include "widgets/LinkOpen.h"
#include "widgets/MemDC.h"

#include <QFontInfo>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace
{

constexpr int kWeightNormal = 400;
constexpr int kWeightBold = 700;
constexpr int kScreenDpi = 96;
constexpr int kPointsPerInch = 72;

CLabel::FontDescription DescribeFont(const QFont& font)
{
    CLabel::FontDescription description;
    if (font.pixelSize() > 0)
        description.nHeight = -font.pixelSize();
    else
        description.nHeight = -static_cast<int>(std::lround(font.pointSizeF() * kScreenDpi / kPointsPerInch));
    description.nWeight = font.weight();
    description.bItalic = font.italic();
    description.bUnderline = font.underline();
    description.bStrikeOut = font.strikeOut();
    description.strFaceName = font.family();
    return description;
}

} // namespace

CLabel::CLabel(QWidget* pParent, int nId, const QString& strText, TextStyle textStyle, bool bCentreImage)
    : QLabel(pParent), m_nId(nId), m_textStyle(textStyle), m_bCentreImage(bCentreImage)
{
    m_textColour = palette().color(QPalette::WindowText);
    m_defaultBackground = palette().color(QPalette::Button);
    m_fontDescription = DescribeFont(font());
    m_strText = strText;
    QLabel::setText(strText);
    setAutoFillBackground(false);
    m_timerFlash.setInterval(kDefaultFlashPeriodMs);
    connect(&m_timerFlash, &QTimer::timeout, this, &CLabel::OnFlashTimer);
}

void CLabel::RedrawWithParent()
{
    if (QWidget* pParent = parentWidget())
        pParent->update(geometry());
    update();
}

void CLabel::RebuildFont()
{
    QFont font(m_fontDescription.strFaceName);
    if (m_fontDescription.nHeight != 0)
        font.setPixelSize(std::abs(m_fontDescription.nHeight));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(m_fontDescription.nWeight, 1, 1000)));
    font.setItalic(m_fontDescription.bItalic);
    font.setUnderline(m_fontDescription.bUnderline);
    font.setStrikeOut(m_fontDescription.bStrikeOut);
    setFont(font);
}

CLabel& CLabel::SetBackground(const QColor& colour, const QColor& colourSecond, bool bGradient)
{
    m_background = colour;
    m_backgroundSecond = colourSecond.isValid() ? colourSecond : colour;
    m_bGradient = bGradient;
    if (!bGradient)
        m_backgroundBrush = colour;
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetTextColour(const QColor& colour)
{
    m_textColour = colour;
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetText(const QString& strText)
{
    const bool bHidden = m_flashMode == FlashMode::Text && !m_bFlashShown;
    const QString strShown = bHidden ? QString() : strText;
    // The same text again changes no pixel: a transparent label is not drawn again, with the
    // parent and the siblings beneath it.
    if (strText == m_strText && text() == strShown)
        return *this;
    m_strText = strText;
    QLabel::setText(strShown);
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetFontBold(bool bBold)
{
    m_fontDescription.nWeight = bBold ? kWeightBold : kWeightNormal;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetFontUnderline(bool bUnderline)
{
    m_fontDescription.bUnderline = bUnderline;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetFontItalic(bool bItalic)
{
    m_fontDescription.bItalic = bItalic;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetFontSize(int nPoints)
{
    m_fontDescription.nHeight = -(nPoints * kScreenDpi / kPointsPerInch);
    RebuildFont();
    RedrawWithParent();
    return *this;
}

void CLabel::UpdateFrame()
{
    const int nShape = m_bBorder ? QFrame::Box : (m_bSunken ? QFrame::Panel : QFrame::NoFrame);
    setFrameStyle(nShape | (m_bSunken ? QFrame::Sunken : QFrame::Plain));
    setLineWidth(1);
}

CLabel& CLabel::SetSunken(bool bSunken)
{
    m_bSunken = bSunken;
    UpdateFrame();
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetBorder(bool bBorder)
{
    m_bBorder = bBorder;
    UpdateFrame();
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetTransparent(bool bTransparent)
{
    m_bTransparent = bTransparent;
    setAttribute(Qt::WA_NoSystemBackground, bTransparent);
    RedrawWithParent();
    return *this;
}

void CLabel::StopFlash()
{
    m_timerFlash.stop();
    m_flashMode = FlashMode::None;
    m_bFlashShown = true;
    m_nFlashCount = -1;
    m_timerFlash.setInterval(kDefaultFlashPeriodMs);
    QLabel::setText(m_strText);
}

CLabel& CLabel::FlashText(bool bOn, int nPeriodMs, int nCount)
{
    StopFlash();
    if (bOn)
    {
        m_flashMode = FlashMode::Text;
        m_nFlashCount = nCount < 0 ? -1 : 2 * nCount + 1;
        m_timerFlash.start(std::max(1, nPeriodMs));
    }
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::FlashBackground(bool bOn)
{
    StopFlash();
    if (bOn)
    {
        m_flashMode = FlashMode::Background;
        m_timerFlash.start(kDefaultFlashPeriodMs);
    }
    RedrawWithParent();
    return *this;
}

void CLabel::OnFlashTimer()
{
    if (m_flashMode == FlashMode::None)
        return;
    m_bFlashShown = !m_bFlashShown;
    if (m_flashMode == FlashMode::Text)
    {
        if (m_nFlashCount > 0)
            --m_nFlashCount;
        if (m_nFlashCount == 0)
            StopFlash();
        else
            QLabel::setText(m_bFlashShown ? m_strText : QString());
    }
    RedrawWithParent();
}

CLabel& CLabel::SetLink(bool bOn, bool bNotifyParent)
{
    m_linkKind = bOn ? LinkKind::Web : LinkKind::None;
    m_bNotifyParent = bNotifyParent;
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetMailLink(bool bOn, bool bNotifyParent)
{
    m_linkKind = bOn ? LinkKind::Mail : LinkKind::None;
    m_bNotifyParent = bNotifyParent;
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetLinkTarget(const QString& strTarget)
{
    m_strLinkTarget = strTarget;
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetLinkCursor(const QCursor& cursor)
{
    m_linkCursor = cursor;
    setCursor(cursor);
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetText3D(bool bOn, bool bRaised)
{
    m_bText3D = bOn;
    m_bRaised = bRaised;
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetRotation(int nDegrees, bool bOn)
{
    m_fontDescription.nEscapement = nDegrees * 10;
    m_fontDescription.nOrientation = nDegrees * 10;
    m_bRotation = bOn;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetHighlightColour(const QColor& colour)
{
    m_highlightColour = colour;
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetFontDescription(const FontDescription& description)
{
    m_fontDescription = description;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

CLabel& CLabel::SetFontName(const QString& strFaceName, int nCharSet)
{
    m_fontDescription.strFaceName = strFaceName;
    m_fontDescription.nCharSet = nCharSet;
    RebuildFont();
    RedrawWithParent();
    return *this;
}

void CLabel::SetTextStyle(TextStyle textStyle, bool bCentreImage)
{
    m_textStyle = textStyle;
    m_bCentreImage = bCentreImage;
    RedrawWithParent();
}

int CLabel::TextFlags(const QString& strText) const
{
    int nFlags = 0;
    switch (m_textStyle)
    {
    case TextStyle::Centre:
        nFlags = Qt::AlignHCenter | Qt::TextWordWrap;
        break;
    case TextStyle::Right:
        nFlags = Qt::AlignRight | Qt::TextWordWrap;
        break;
    case TextStyle::LeftNoWrap:
        nFlags = Qt::AlignLeft;
        break;
    case TextStyle::Left:
        nFlags = Qt::AlignLeft | Qt::TextWordWrap;
        break;
    }
    if (strText.contains(QLatin1Char('\t')))
        nFlags |= Qt::TextExpandTabs;
    if (m_bCentreImage)
    {
        if (strText.contains(QLatin1String("\r\n")))
            nFlags = (nFlags & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
        else
            nFlags = (nFlags & ~(Qt::AlignHorizontal_Mask | Qt::TextWordWrap)) | Qt::AlignCenter |
                     Qt::TextSingleLine;
    }
    else
        nFlags |= Qt::AlignTop;
    return nFlags;
}

void CLabel::DrawBackground(QPainter& painter) const
{
    if (m_flashMode == FlashMode::Background && !m_bFlashShown)
        return;
    const QRect rectClient = rect();
    if (m_bGradient)
    {
        QLinearGradient gradient(rectClient.topLeft(), rectClient.topRight());
        gradient.setColorAt(0.0, m_background);
        gradient.setColorAt(1.0, m_backgroundSecond);
        painter.fillRect(rectClient, gradient);
    }
    else
        painter.fillRect(rectClient, m_backgroundBrush.value_or(m_defaultBackground));
}

void CLabel::DrawText(QPainter& painter) const
{
    const QString strShown = text();
    if (strShown.isEmpty() || (m_flashMode == FlashMode::Text && !m_bFlashShown))
        return;
    QString strDrawn = strShown;
    const int nFlags = TextFlags(strShown);
    strDrawn.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    painter.setFont(font());
    const QRect rectText = contentsRect();

    const auto drawAt = [&](const QPoint& offset, const QColor& colour)
    {
        painter.setPen(colour);
        if (m_bRotation)
        {
            painter.save();
            painter.translate(QRectF(rectText).center() + offset);
            // Escapement counts counter-clockwise; Qt rotates clockwise.
            painter.rotate(-m_fontDescription.nEscapement / 10.0);
            const QFontMetrics metrics(font());
            painter.drawText(QPointF(-metrics.horizontalAdvance(strDrawn) / 2.0, 0.0), strDrawn);
            painter.restore();
        }
        else
            painter.drawText(rectText.translated(offset), nFlags, strDrawn);
    };
    drawAt(QPoint(0, 0), m_textColour);
    if (m_bText3D)
        drawAt(m_bRaised ? QPoint(1, 1) : QPoint(-1, -1), m_highlightColour);
}

void CLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_bTransparent)
        DrawText(painter);
    else
    {
        CMemDC memory(painter, rect());
        DrawBackground(memory.Painter());
        DrawText(memory.Painter());
    }
    drawFrame(&painter);
}

void CLabel::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QLabel::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton || !rect().contains(pEvent->position().toPoint()))
        return;
    if (m_bNotifyParent)
    {
        emit Notification(kClickedNotification, m_nId);
        return;
    }
    if (m_linkKind == LinkKind::Web)
        OpenLink(m_strLinkTarget.isEmpty() ? text() : m_strLinkTarget);
    else if (m_linkKind == LinkKind::Mail)
        OpenLink(QStringLiteral("mailto:") + text());
}
