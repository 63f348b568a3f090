#pragma once

#include "widgets/ButtonCheck.h"
#include "widgets/TransparentControl.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QTimer>

#include <array>

// A push button drawn from bitmaps chosen by its state, with a hover bitmap that fades in while
// the mouse is over the button and out when it leaves, and a caption.
//
// Transparent colour: bitmap pixels of pure magenta (0xFF00FF) are not drawn, and neither are
// pixels whose alpha is 0, so the parent's pixels under the button show there.
//
// State order when painting: disabled (disabled bitmap, or the button face colour when none),
// pressed or ticked (pressed bitmap), hovering or fading out with a hover bitmap (normal bitmap
// with the hover bitmap blended over it at alpha HoverLevel() * 254 / 100), focused with a focus
// bitmap, otherwise the normal bitmap.
//
// Painted on a surface of more than one pixel per pixel (a screen at 150 % or 200 %), a button
// skinned by bitmap IDs draws the bitmaps' drawings at twice the pixels instead, read at the first
// such paint.
class CxSkinButton : public QAbstractButton, public CTransparentControl
{
    Q_OBJECT

public:
    static constexpr QRgb kTransparentColour = 0xFF00FF;
    static constexpr int kFadePeriodMs = 15;
    static constexpr int kFadeStep = 5;
    static constexpr int kMaxHoverLevel = 100;

    CxSkinButton(QWidget* pParent, int nCommandId, const QString& strCaption = QString(),
                 Qt::Alignment alignment = Qt::AlignHCenter, CheckStyle checkStyle = CheckStyle::Push);

    int CommandId() const { return m_nCommandId; }
    CheckStyle GetCheckStyle() const { return m_checkStyle; }
    int RadioGroup() const { return m_nRadioGroup; }
    void SetRadioGroup(int nGroup) { m_nRadioGroup = nGroup; }

    // Takes the four bitmaps by resource ID (0 = none), switches on the transparent drawing over
    // the parent's pixels, resets the focus margin and the edge. The bitmaps are read at the next
    // paint, once per distinct ID, so that a button not yet shown touches none of their bytes
    // and a button showing one bitmap in every state holds it once. An ID that names no bitmap
    // leaves its state without one.
    void SetSkin(int nNormal, int nPressed, int nHover, int nDisabled);
    // The images are copied: they may go once the call returns.
    void SetSkin(const QImage& normal, const QImage& pressed, const QImage& hover, const QImage& disabled);
    void SetFocusSkin(const QImage& focus);
    void SetEdge(bool bEdge);
    void SetFocusMargin(int nMargin);

    // Creates the tool tip on first use, or updates its text.
    void SetToolTipText(const QString& strText);

    void SetTextFont(const QFont& font);
    const QFont& TextFont() const { return m_font; }
    void SetTextColour(const QColor& colour);
    void SetHoverTextColour(const QColor& colour);
    void SetDisabledTextColour(const QColor& colour);

    int HoverLevel() const { return m_nHoverLevel; }
    bool IsHovering() const { return m_hoverState.IsHovering(); }
    bool IsFadingIn() const { return m_timerFadeIn.isActive(); }
    bool IsFadingOut() const { return m_timerFadeOut.isActive(); }

    // The button's face for its present state, without what lies behind it, at the widget's pixel
    // ratio.
    QImage RenderFace();
    // Whether the bitmaps at twice the pixels have been read.
    bool HasSharpSkin() const { return !m_sharp.normal.isNull(); }

signals:
    void CommandClicked(int nCommandId);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;
    void nextCheckState() override;

private:
    void OnFadeIn();
    void OnFadeOut();
    void StartFadeOut();
    bool ShowsHover() const;
    // The bitmaps of the four states, with the transparent colour cleared.
    struct Faces
    {
        QImage normal, pressed, hover, disabled;
    };

    // Reads the bitmaps SetSkin named, if it has not been done since.
    void LoadPendingSkin();
    // The faces drawn on a surface of pixel ratio dRatio: above 1, the bitmaps at twice the pixels
    // when the skin's IDs have them.
    const Faces& FacesFor(qreal dRatio);
    void DrawFace(QPainter& painter, const Faces& faces) const;

    int m_nCommandId;
    Qt::Alignment m_alignment;
    CheckStyle m_checkStyle;
    int m_nRadioGroup = 0;
    Faces m_faces;
    QImage m_focus;
    std::array<int, 4> m_aPendingSkin{}; // normal, pressed, hover and disabled bitmap IDs
    bool m_bSkinPending = false;
    Faces m_sharp;              // the bitmaps of m_aPendingSkin at twice the pixels
    bool m_bSharpTried = false; // set once they have been looked for; cleared by SetSkin
    bool m_bEdge = false;
    int m_nFocusMargin = 3;
    QFont m_font;
    QColor m_textColour, m_hoverTextColour, m_disabledTextColour;
    int m_nHoverLevel = 0;
    CButtonHover m_hoverState;
    QTimer m_timerFadeIn;
    QTimer m_timerFadeOut;
};
