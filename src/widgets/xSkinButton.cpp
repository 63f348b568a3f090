#include "widgets/xSkinButton.h"

#include "widgets/FocusMark.h"
#include "widgets/PNGResource.h"
#include "widgets/ResourcePath.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace
{

constexpr double kDefaultFontPoints = 8.5;

// The bitmap as premultiplied ARGB with its transparent-colour pixels cleared.
QImage WithTransparentColour(const QImage& image)
{
    if (image.isNull())
        return QImage();
    // Opaque pixels are the same premultiplied or not: one conversion does. Others are compared
    // by their colour before the alpha is multiplied in.
    const bool bOpaque = !image.hasAlphaChannel();
    QImage converted =
        image.convertToFormat(bOpaque ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    for (int y = 0; y < converted.height(); ++y)
    {
        auto* pRow = reinterpret_cast<QRgb*>(converted.scanLine(y));
        for (int x = 0; x < converted.width(); ++x)
        {
            if ((pRow[x] & 0xFFFFFF) == CxSkinButton::kTransparentColour)
                pRow[x] = 0;
        }
    }
    return bOpaque ? converted : converted.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage LoadBitmap(int nId)
{
    CPNGResource bitmap;
    if (nId == 0 || !bitmap.Load(nId, QString::fromLatin1(CPNGResource::kTypeBitmap)))
        return QImage();
    return bitmap.Image();
}

// Fills the four faces of the bitmap IDs, load(i) reading the bitmap of slot i: each distinct ID
// is read once, and the slots naming the same bitmap share its pixels.
template <typename Load>
void LoadFaces(std::array<QImage*, 4> aSlots, const std::array<int, 4>& aIds, const Load& load)
{
    for (std::size_t i = 0; i < aSlots.size(); ++i)
    {
        std::size_t nFirst = 0;
        while (aIds[nFirst] != aIds[i])
            ++nFirst;
        *aSlots[i] = nFirst < i ? *aSlots[nFirst] : load(i);
    }
}

} // namespace

CxSkinButton::CxSkinButton(QWidget* pParent, int nCommandId, const QString& strCaption,
                           Qt::Alignment alignment, CheckStyle checkStyle)
    : QAbstractButton(pParent), CTransparentControl(static_cast<QWidget&>(*this)), m_nCommandId(nCommandId),
      m_alignment(alignment & Qt::AlignHorizontal_Mask), m_checkStyle(checkStyle)
{
    if (m_alignment == Qt::Alignment())
        m_alignment = Qt::AlignHCenter;
    setText(strCaption);
    ApplyCheckStyle(*this, checkStyle);
    setMouseTracking(true);

    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(kDefaultFontPoints);
    m_textColour = palette().color(QPalette::Active, QPalette::ButtonText);
    m_hoverTextColour = m_textColour;
    m_disabledTextColour = palette().color(QPalette::Disabled, QPalette::ButtonText);

    m_timerFadeIn.setInterval(kFadePeriodMs);
    m_timerFadeOut.setInterval(kFadePeriodMs);
    connect(&m_timerFadeIn, &QTimer::timeout, this, &CxSkinButton::OnFadeIn);
    connect(&m_timerFadeOut, &QTimer::timeout, this, &CxSkinButton::OnFadeOut);

    connect(this, &QAbstractButton::clicked, this, [this] { emit CommandClicked(m_nCommandId); });
    connect(this, &QAbstractButton::toggled, this,
            [this](bool bChecked)
            {
                if (bChecked && m_checkStyle == CheckStyle::Radio)
                    ClearRadioGroup(*this);
                update();
            });
}

void CxSkinButton::SetSkin(int nNormal, int nPressed, int nHover, int nDisabled)
{
    m_aPendingSkin = {nNormal, nPressed, nHover, nDisabled};
    m_bSkinPending = true;
    m_bSharpTried = false;
    m_sharp = Faces();
    m_nFocusMargin = 3;
    m_bEdge = false;
    EnableBackground(true);
    update();
}

void CxSkinButton::SetSkin(const QImage& normal, const QImage& pressed, const QImage& hover,
                           const QImage& disabled)
{
    m_bSkinPending = false;
    // Images given as such have no drawing at twice the pixels.
    m_aPendingSkin = {};
    m_bSharpTried = true;
    m_sharp = Faces();
    m_faces.normal = WithTransparentColour(normal);
    m_faces.pressed = WithTransparentColour(pressed);
    m_faces.hover = WithTransparentColour(hover);
    m_faces.disabled = WithTransparentColour(disabled);
    m_nFocusMargin = 3;
    m_bEdge = false;
    EnableBackground(true);
    update();
}

void CxSkinButton::LoadPendingSkin()
{
    if (!m_bSkinPending)
        return;
    m_bSkinPending = false;
    LoadFaces({&m_faces.normal, &m_faces.pressed, &m_faces.hover, &m_faces.disabled}, m_aPendingSkin,
              [this](std::size_t i) { return WithTransparentColour(LoadBitmap(m_aPendingSkin[i])); });
}

const CxSkinButton::Faces& CxSkinButton::FacesFor(qreal dRatio)
{
    LoadPendingSkin();
    if (dRatio <= 1.0)
        return m_faces;
    if (!m_bSharpTried)
    {
        m_bSharpTried = true;
        const std::array<const QImage*, 4> aOwn = {&m_faces.normal, &m_faces.pressed, &m_faces.hover,
                                                   &m_faces.disabled};
        const std::array<QImage*, 4> aSharp = {&m_sharp.normal, &m_sharp.pressed, &m_sharp.hover,
                                               &m_sharp.disabled};
        LoadFaces(aSharp, m_aPendingSkin,
                  [&](std::size_t i)
                  {
                      if (aOwn[i]->isNull())
                          return QImage();
                      QImage sharp = WithTransparentColour(
                          LoadSharpResourceImage(BitmapResourcePath(m_aPendingSkin[i]), aOwn[i]->size()));
                      sharp.setDevicePixelRatio(2.0);
                      return sharp;
                  });
        // A skin is drawn from one set: without every bitmap at twice the pixels, from its own.
        for (std::size_t i = 0; i < aOwn.size(); ++i)
            if (aOwn[i]->isNull() != aSharp[i]->isNull())
                m_sharp = Faces();
    }
    return m_sharp.normal.isNull() ? m_faces : m_sharp;
}

void CxSkinButton::SetFocusSkin(const QImage& focus)
{
    m_focus = WithTransparentColour(focus);
    update();
}

void CxSkinButton::SetEdge(bool bEdge)
{
    m_bEdge = bEdge;
    update();
}

void CxSkinButton::SetFocusMargin(int nMargin)
{
    m_nFocusMargin = std::max(0, nMargin);
    update();
}

void CxSkinButton::SetToolTipText(const QString& strText)
{
    setToolTip(strText);
}

void CxSkinButton::SetTextFont(const QFont& font)
{
    m_font = font;
    update();
}

void CxSkinButton::SetTextColour(const QColor& colour)
{
    m_textColour = colour;
    update();
}

void CxSkinButton::SetHoverTextColour(const QColor& colour)
{
    m_hoverTextColour = colour;
    update();
}

void CxSkinButton::SetDisabledTextColour(const QColor& colour)
{
    m_disabledTextColour = colour;
    update();
}

bool CxSkinButton::ShowsHover() const
{
    // A fade-out after the mouse has left still shows the hover bitmap fading away.
    return !m_faces.hover.isNull() &&
           (m_hoverState.IsHovering() || (m_timerFadeOut.isActive() && m_nHoverLevel > 0));
}

void CxSkinButton::DrawFace(QPainter& painter, const Faces& faces) const
{
    const QRect rectClient = rect();
    const bool bPressed = isDown() || isChecked();
    if (!isEnabled())
    {
        if (faces.disabled.isNull())
            painter.fillRect(rectClient, palette().color(QPalette::Button));
        else
            painter.drawImage(QPoint(0, 0), faces.disabled);
    }
    else if (bPressed && !faces.pressed.isNull())
        painter.drawImage(QPoint(0, 0), faces.pressed);
    else if (!bPressed && ShowsHover())
    {
        painter.drawImage(QPoint(0, 0), faces.normal);
        const int nAlpha = m_nHoverLevel * 254 / 100;
        painter.setOpacity(nAlpha / 255.0);
        painter.drawImage(QPoint(0, 0), faces.hover);
        painter.setOpacity(1.0);
    }
    else if (hasFocus() && !m_focus.isNull())
        painter.drawImage(QPoint(0, 0), m_focus);
    else
        painter.drawImage(QPoint(0, 0), faces.normal);

    if (m_bEdge)
    {
        painter.setPen(palette().color(QPalette::Shadow));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rectClient.adjusted(0, 0, -1, -1));
    }
    if (hasFocus())
        DrawFocusMark(painter,
                      rectClient.adjusted(m_nFocusMargin, m_nFocusMargin, -m_nFocusMargin, -m_nFocusMargin));

    const QString strCaption = text();
    if (strCaption.isEmpty())
        return;
    const QColor colour =
        !isEnabled() ? m_disabledTextColour : (m_hoverState.IsHovering() ? m_hoverTextColour : m_textColour);
    painter.setPen(colour);
    painter.setFont(m_font);
    QRect rectText = rectClient;
    if (bPressed)
        rectText.translate(1, 1);
    painter.drawText(rectText, static_cast<int>(m_alignment | Qt::AlignVCenter | Qt::TextSingleLine),
                     strCaption);
}

QImage CxSkinButton::RenderFace()
{
    const qreal dRatio = devicePixelRatioF();
    QImage face(size() * dRatio, QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(dRatio);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    DrawFace(painter, FacesFor(dRatio));
    return face;
}

void CxSkinButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!PaintsOverParentPixels(painter))
        if (const QImage* pBackground = PaintParentBackground())
            painter.drawImage(QPoint(0, 0), *pBackground);
    DrawFace(painter, FacesFor(TargetPixelRatio(painter)));
    if (isEnabled() && m_hoverState.IsHovering() && !m_faces.hover.isNull() && !isDown() &&
        m_nHoverLevel == 0 && !m_timerFadeIn.isActive() && !m_timerFadeOut.isActive())
        m_timerFadeIn.start();
}

void CxSkinButton::OnFadeIn()
{
    m_nHoverLevel = std::min(kMaxHoverLevel, m_nHoverLevel + kFadeStep);
    if (m_nHoverLevel >= kMaxHoverLevel)
        m_timerFadeIn.stop();
    update();
}

void CxSkinButton::OnFadeOut()
{
    m_nHoverLevel = std::max(0, m_nHoverLevel - kFadeStep);
    if (m_nHoverLevel <= 0)
        m_timerFadeOut.stop();
    update();
}

void CxSkinButton::StartFadeOut()
{
    if (m_nHoverLevel <= 0)
        return;
    m_timerFadeIn.stop();
    if (!m_timerFadeOut.isActive())
        m_timerFadeOut.start();
}

void CxSkinButton::enterEvent(QEnterEvent* pEvent)
{
    QAbstractButton::enterEvent(pEvent);
    if (m_hoverState.OnEnter(*this))
        update();
}

void CxSkinButton::leaveEvent(QEvent* pEvent)
{
    QAbstractButton::leaveEvent(pEvent);
    m_hoverState.OnLeave();
    m_timerFadeIn.stop();
    StartFadeOut();
    update();
}

void CxSkinButton::mousePressEvent(QMouseEvent* pEvent)
{
    m_hoverState.OnPress(*pEvent);
    QAbstractButton::mousePressEvent(pEvent);
}

void CxSkinButton::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QAbstractButton::mouseReleaseEvent(pEvent);
    if (pEvent->button() == Qt::LeftButton)
        StartFadeOut();
}

void CxSkinButton::mouseMoveEvent(QMouseEvent* pEvent)
{
    const bool bWasDown = isDown();
    QAbstractButton::mouseMoveEvent(pEvent);
    if (pEvent->buttons() & Qt::LeftButton)
    {
        if (bWasDown != isDown())
            StartFadeOut();
    }
    else if (m_hoverState.OnMove(*pEvent, *this))
    {
        update();
    }
}

void CxSkinButton::mouseDoubleClickEvent(QMouseEvent* pEvent)
{
    if (IsPressAlreadyTaken(*pEvent, *this))
        return;
    mousePressEvent(pEvent);
}

void CxSkinButton::focusOutEvent(QFocusEvent* pEvent)
{
    QAbstractButton::focusOutEvent(pEvent);
    StartFadeOut();
}

void CxSkinButton::nextCheckState()
{
    AdvanceCheck(*this, m_checkStyle);
}
