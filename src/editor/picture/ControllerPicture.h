#pragma once

#include "editor/HotSpotNavigation.h"
#include "editor/PictureView.h"
#include "editor/picture/ChildWidget.h"
#include "model/MapState.h"
#include "widgets/GdipButton.h"
#include "widgets/Label.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CMapState;
struct HotSpotLayout;
struct ModelLayout;
class QLabel;
class QWidget;

// A hot spot: an image button that also shows the LED dot of the lamp it carries. The dot is
// painted over whichever look is current, so it keeps the LED's look while the button's changes.
class CHotSpotButton : public CGdipButton
{
    Q_OBJECT

public:
    CHotSpotButton(QWidget* pParent, int nCommandId, const QRect& rect, Qt::Alignment alignment);

    // The dot's place within the button; none for a button without a lamp.
    void SetDotRect(const std::optional<QRect>& rcDot) { m_rcDot = rcDot; }
    const std::optional<QRect>& DotRect() const { return m_rcDot; }
    // The dot's colour; none shows no dot. Repaints.
    void SetDotColour(const std::optional<QColor>& colour);
    const std::optional<QColor>& DotColour() const { return m_dotColour; }
    // An outline over every look marks a control the find field names. Repaints.
    void SetFound(bool bFound);
    bool IsFound() const { return m_bFound; }
    // The keyboard focus mark: the picture has the focus and its arrow keys stand here. Repaints.
    void SetFocusMark(bool bMarked);
    bool HasFocusMark() const { return m_bFocusMark; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    std::optional<QRect> m_rcDot;
    std::optional<QColor> m_dotColour;
    bool m_bFound = false;
    bool m_bFocusMark = false;
};

// A view tab: normal, selected (the current view) and hover looks.
class CViewTabButton : public CGdipButton
{
    Q_OBJECT

public:
    CViewTabButton(QWidget* pParent, int nCommandId, const QRect& rect);

    void SetCurrent(bool bCurrent);
    bool IsCurrent() const { return m_bCurrent; }

protected:
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    void ShowLook();

    bool m_bCurrent = false;
};

// The controller picture of the main window: the model's bitmap with a hot spot and a caption on
// every push button, state switch, pot, fader and jog wheel, LED dots on the buttons that carry
// lamps, the three view tabs and, for the Belvik, the shift overlays and the layers of controls
// that share a place.
//
// Every widget is a child of the main window's client widget, which also holds the picture
// control ("ctl1001") and the start picture ("ctl1191"); created widgets are named "ctl<ID>" the
// same way (overlays "overlayA<k>" and "overlayB<k>"). Controls are named by kind and
// 1-based number within the kind. User-interface thread only.
//
// For the keyboard the picture control is one focusable control (a click on a hot spot gives it
// the focus too): the arrow keys move a mark between the hot spots the view shown offers (every
// hot spot in the Buttons view, the buttons carrying an LED of the view's half in the LED views),
// to the nearest one in the arrow's direction; Space or Enter clicks the marked one. The mark
// starts on the control selected, else on the highest hot spot.
class CControllerPicture : public QObject, public IPictureView, public IPictureExportView
{
    Q_OBJECT

public:
    // client and state must outlive the picture.
    CControllerPicture(QWidget& client, const CMapState& state);
    ~CControllerPicture() override;

    // The widgets of a previous build are destroyed first; view tab 1 shows as current.
    void BuildEditor() override;
    void DestroyHotSpots() override;
    void ShowStartPicture() override;
    void ResetMarks() override;

    void MarkNormal(ControlKind kind, int nNumber) override;
    void MarkModified(ControlKind kind, int nNumber) override;
    void MarkSelected(ControlKind kind, int nNumber) override;
    void MarkConflict(ControlKind kind, int nNumber) override;
    void MarkConflictPrompt(ControlKind kind, int nNumber) override;

    // The members are shown with their captions, and the overlays get the flag's image.
    void ShowShiftLayer(Deck deck) override;
    void ShowCtrlLayer() override;
    void ShowViewTab(int nTab) override;

    // The picture export (IPictureExportView). A caption grows to show a text wider than its
    // place on one line. The pixels are those the client widget and its children paint,
    // rendered into an image.
    void UseExportCaptionFont(bool bExport) override;
    // The font the export draws a caption in, given the caption's font in the window: the same
    // with vertical hinting only (what fontconfig's usual slight hinting gives on Linux, where
    // the window's and the export's captions are thus alike).
    static QFont ExportCaptionFont(const QFont& windowFont);
    void SetCaptionText(ControlKind kind, int nNumber, const std::string& strText) override;
    void ShowCaption(ControlKind kind, int nNumber, bool bShown) override;
    PicturePixels RenderPictureArea(int nWidth, int nHeight) override;
    void SetFound(ControlKind kind, int nNumber, bool bFound) override;
    void ClearFound() override;
    bool IsFound(ControlKind kind, int nNumber) const;

    // Queries for the main window and tests.
    bool IsBuilt() const { return m_nBuiltModel >= 0; }
    int BuiltModel() const { return m_nBuiltModel; }
    // The hot spot of a control; null for a number out of range or an LED.
    CHotSpotButton* HotSpot(ControlKind kind, int nNumber) const;
    // The caption label of a control, LEDs included; null when there is none.
    CLabel* Caption(ControlKind kind, int nNumber) const;
    // The hot spot exists and is not hidden.
    bool IsHotSpotVisible(ControlKind kind, int nNumber) const override;
    // The look slot the hot spot shows (0 plain ... 4 conflict question); -1 when none.
    int CurrentLook(ControlKind kind, int nNumber) const;
    // nTab 1 to 3; null before a build.
    CViewTabButton* ViewTab(int nTab) const;
    // Overlay k (0 to 7) of a deck; null on model 0.
    CGdipButton* Overlay(Deck deck, int nOverlay) const;
    // The control that takes the keyboard focus for the whole picture: the picture control.
    QWidget* FocusWidget() const;
    // The hot spot the arrow keys stand on; none before the picture first had the focus.
    std::optional<ControlSelection> KeyboardMark() const { return m_keyMark; }

signals:
    // A click on a hot spot or a view tab, with its command ID.
    void CommandClicked(int nCommandId);

protected:
    // The picture control's focus and keys.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct KeyStop
    {
        ControlSelection control;
        PixelRect rc;
    };
    // The hot spots the arrow keys go through in the view shown, visible ones only.
    std::vector<KeyStop> KeyStops() const;
    // Puts the keyboard mark on a control (none: takes it away) and shows it while focused.
    void SetKeyboardMark(const std::optional<ControlSelection>& mark);
    // Makes sure the mark stands on one of the stops: the selected control, or the first one.
    void PlaceKeyboardMark();
    void MoveKeyboardMark(ArrowDirection eDirection);

    struct HotSpotWidgets
    {
        CChildWidget<CHotSpotButton> pButton;
        CChildWidget<CLabel> pCaption;
    };

    void CreateHotSpots(std::vector<HotSpotWidgets>& aHotSpots, std::span<const HotSpotLayout> aLayouts,
                        int nCommandFirst);
    void CreateCaptions(std::vector<HotSpotWidgets>& aHotSpots, std::span<const HotSpotLayout> aLayouts,
                        int nCaptionFirst);
    CChildWidget<CLabel> CreateCaption(int nId, const QRect& rect, const QColor& colour, bool bRightAligned);
    void SetCaptionTexts(std::vector<HotSpotWidgets>& aHotSpots, ControlKind kind);
    void LoadImages(const ModelLayout& layout);
    const QImage& CachedPng(int nPngId);
    void ShowPicture();

    std::vector<HotSpotWidgets>* Collection(ControlKind kind);
    const std::vector<HotSpotWidgets>* Collection(ControlKind kind) const;
    HotSpotWidgets* Find(ControlKind kind, int nNumber);
    const HotSpotWidgets* Find(ControlKind kind, int nNumber) const;
    // The rectangle a caption is built at; none for a control without a caption.
    std::optional<QRect> CaptionPlace(ControlKind kind, int nNumber) const;
    void SetShown(HotSpotWidgets& hotSpot, bool bShown);
    void SetButtonShown(int nButton, bool bShown);
    void SetPotShown(int nPot, bool bShown);

    void Mark(ControlKind kind, int nNumber, int nLook);
    void MarkLed(int nLed, int nLook);
    void SwapTwins(int nButton);
    void SetPlainDots();

    QWidget& m_client;
    const CMapState& m_state;
    int m_nBuiltModel = -1;
    int m_nPictureModel = -1; // model whose bitmap the picture control shows

    std::vector<HotSpotWidgets> m_aButtons;
    std::vector<HotSpotWidgets> m_aPots;
    std::vector<HotSpotWidgets> m_aFaders;
    std::vector<HotSpotWidgets> m_aJogs;
    std::vector<CChildWidget<CLabel>> m_aLedCaptions;
    std::vector<CChildWidget<CViewTabButton>> m_aViewTabs;
    std::vector<CChildWidget<CGdipButton>> m_aOverlaysA;
    std::vector<CChildWidget<CGdipButton>> m_aOverlaysB;
    std::map<int, QImage> m_aPngCache; // decoded once per build
    int m_nViewTab = 1;
    std::optional<ControlSelection> m_keyMark;
    std::optional<ControlSelection> m_selected; // the hot spot last marked as selected
    QWidget* m_pPictureControl = nullptr;       // the focus widget, once found
};
