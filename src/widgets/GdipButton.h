#pragma once

#include "widgets/ButtonCheck.h"
#include "widgets/GdiPlusBitmap.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <functional>

// An image button drawn from PNG images with transparency over whatever lies behind it.
//
// Each of the five slots holds the image of one look. At the first paint the button copies what
// its parent shows under it (the ancestors' painting and the siblings stacked below) into a
// background surface and builds one look surface per loaded image: the background, the image
// at (0, 0), then the caption in that look's colour. The owner chooses the surface shown with
// SetCurrentLook. The surfaces are built once; ClearRendered (or a change of size, font, caption
// or images) makes the next paint build them again from what the parent shows then. On a screen
// of more than one pixel per pixel the surfaces have the screen's pixels, and a slot whose image
// has a drawing at twice the pixels in the resources is drawn from that one, read when the
// surfaces are first built at such a ratio.
//
// A click, including the second press of a double click, emits CommandClicked with the button's
// command ID, so the owner routes every button through one command table.
class CGdipButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kSlotCount = 5;

    // alignment: horizontal alignment of the caption (left, centre or right).
    CGdipButton(QWidget* pParent, int nCommandId, const QRect& rect,
                Qt::Alignment alignment = Qt::AlignHCenter, CheckStyle checkStyle = CheckStyle::Push);

    int CommandId() const { return m_nCommandId; }
    CheckStyle GetCheckStyle() const { return m_checkStyle; }
    int RadioGroup() const { return m_nRadioGroup; }
    void SetRadioGroup(int nGroup) { m_nRadioGroup = nGroup; }
    Qt::Alignment CaptionAlignment() const { return m_alignment; }

    // Loads PNG resource nPngId into a slot; false (slot emptied) when it is missing or does
    // not decode, or the slot number is out of range.
    bool LoadImage(int nSlot, int nPngId);
    // strSharpPath: the resource path of the image (":/png/N"), whose drawing at twice the pixels
    // is used on such screens; empty when it has none.
    bool SetImage(int nSlot, const QImage& image, const QString& strSharpPath = QString());
    const QImage& SlotImage(int nSlot) const;
    void SetCaptionColour(int nSlot, const QColor& colour);

    // Chooses the look surface shown and repaints; ignored for a slot number out of range.
    void SetCurrentLook(int nSlot);
    // The look shown: the one set, or slot 0 once rendered when none was set; -1 before that.
    int CurrentLook() const { return m_nCurrentLook; }

    bool IsRendered() const { return m_bRendered; }
    // Deletes the surfaces; the next paint renders them again.
    void ClearRendered();
    // Builds the surfaces now when they do not exist yet.
    void Render();
    // Draws onto the current look surface (rendering first when needed) and repaints. The
    // painter's coordinates are the button's. Nothing happens when no surface is current.
    void DrawOnCurrentSurface(const std::function<void(QPainter&)>& draw);
    // The surface of a look at the widget's pixel ratio; a null image when it has not been
    // rendered or has no image.
    const QImage& Surface(int nSlot) const;

    bool IsHovering() const { return m_hover.IsHovering(); }
    bool IsPressed() const { return isDown(); }

    void SetToolTipText(const QString& strText) { setToolTip(strText); }

signals:
    void CommandClicked(int nCommandId);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void nextCheckState() override;

private:
    void DrawCaption(QPainter& painter, const QColor& colour) const;
    // The image a slot draws onto a surface of pixel ratio dRatio.
    const QImage& ImageFor(std::size_t nIndex, qreal dRatio);

    // What lies behind the button and one surface per loaded image, at one pixel ratio.
    struct SurfaceSet
    {
        QImage background;
        std::array<QImage, kSlotCount> aSurfaces;
    };
    void RenderSet(SurfaceSet& set, qreal dRatio);

    int m_nCommandId;
    Qt::Alignment m_alignment;
    CheckStyle m_checkStyle;
    int m_nRadioGroup = 0;
    std::array<CGdiPlusBitmap, kSlotCount> m_aImages;
    std::array<QString, kSlotCount> m_aSharpPaths;
    std::array<QImage, kSlotCount> m_aSharpImages; // read at the first surface of ratio above 1
    std::array<QColor, kSlotCount> m_aCaptionColours;
    SurfaceSet m_screen; // at the widget's pixel ratio
    SurfaceSet m_own;    // at ratio 1 when the widget's is another; empty otherwise
    QString m_strRenderedCaption;
    int m_nCurrentLook = -1;
    bool m_bRendered = false;
    CButtonHover m_hover;
};
