#include "editor/picture/ControllerPicture.h"

#include "editor/ControlCaption.h"
#include "editor/picture/ImagePixels.h"
#include "model/MapState.h"
#include "model/ModelTables.h"
#include "platform/qt/Windows1252.h"
#include "res/Layout.h"
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "widgets/FocusMark.h"
#include "widgets/PNGResource.h"
#include "widgets/PictureControl.h"
#include "widgets/ResourcePath.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <algorithm>

namespace
{

constexpr const char* kCaptionFont = "Verdana";
constexpr int kCaptionPoints = 6;
constexpr int kDefaultCharSet = 1;
constexpr int kLookPlain = static_cast<int>(Look::Plain);
constexpr int kOverlayShiftOff = 0;
constexpr int kOverlayShiftOn = 1;
// Room beside a caption's text, so that a text measured to fit is not wrapped.
constexpr int kCaptionSlack = 2;

QRect ToQRect(const PixelRect& rc)
{
    return QRect(rc.nLeft, rc.nTop, rc.Width(), rc.Height());
}

QString ControlName(int nId)
{
    return QStringLiteral("ctl%1").arg(nId);
}

int LookOf(Look eLook)
{
    return static_cast<int>(eLook);
}

// Widgets the editor places over the picture must not take the picture's clicks.
void PassClicksThrough(QWidget& widget)
{
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setFocusPolicy(Qt::NoFocus);
}

std::optional<ArrowDirection> ArrowOf(int nKey)
{
    switch (nKey)
    {
    case Qt::Key_Left:
        return ArrowDirection::Left;
    case Qt::Key_Right:
        return ArrowDirection::Right;
    case Qt::Key_Up:
        return ArrowDirection::Up;
    case Qt::Key_Down:
        return ArrowDirection::Down;
    default:
        return std::nullopt;
    }
}

} // namespace

// ---- CHotSpotButton ------------------------------------------------------------------------------

CHotSpotButton::CHotSpotButton(QWidget* pParent, int nCommandId, const QRect& rect, Qt::Alignment alignment)
    : CGdipButton(pParent, nCommandId, rect, alignment)
{
}

void CHotSpotButton::SetDotColour(const std::optional<QColor>& colour)
{
    m_dotColour = colour;
    update();
}

void CHotSpotButton::SetFound(bool bFound)
{
    if (m_bFound == bFound)
        return;
    m_bFound = bFound;
    update();
}

void CHotSpotButton::SetFocusMark(bool bMarked)
{
    if (m_bFocusMark == bMarked)
        return;
    m_bFocusMark = bMarked;
    update();
}

void CHotSpotButton::paintEvent(QPaintEvent* pEvent)
{
    CGdipButton::paintEvent(pEvent);
    QPainter painter(this);
    if (m_rcDot && m_dotColour)
    {
        // Drawn without smoothing, so a dot of another look covers exactly the same pixels.
        painter.setPen(Qt::NoPen);
        painter.setBrush(*m_dotColour);
        painter.drawEllipse(*m_rcDot);
    }
    if (m_bFound)
    {
        // The outline of a control the find field names: over every look, clear of the dot.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0xFF, 0x8C, 0x00), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    if (m_bFocusMark)
    {
        // Two lines, inside the outline of a found control.
        DrawFocusMark(painter, rect().adjusted(2, 2, -2, -2));
        DrawFocusMark(painter, rect().adjusted(3, 3, -3, -3));
    }
}

// ---- CViewTabButton ------------------------------------------------------------------------------

CViewTabButton::CViewTabButton(QWidget* pParent, int nCommandId, const QRect& rect)
    : CGdipButton(pParent, nCommandId, rect)
{
}

void CViewTabButton::SetCurrent(bool bCurrent)
{
    m_bCurrent = bCurrent;
    ShowLook();
}

void CViewTabButton::ShowLook()
{
    TabLook eLook = TabLook::Normal;
    if (m_bCurrent)
        eLook = TabLook::Selected;
    else if (IsHovering())
        eLook = TabLook::Hover;
    SetCurrentLook(static_cast<int>(eLook));
}

void CViewTabButton::enterEvent(QEnterEvent* pEvent)
{
    CGdipButton::enterEvent(pEvent);
    ShowLook();
}

void CViewTabButton::leaveEvent(QEvent* pEvent)
{
    CGdipButton::leaveEvent(pEvent);
    ShowLook();
}

// ---- CControllerPicture --------------------------------------------------------------------------

CControllerPicture::CControllerPicture(QWidget& client, const CMapState& state)
    : m_client(client), m_state(state)
{
}

CControllerPicture::~CControllerPicture()
{
    DestroyHotSpots();
}

void CControllerPicture::BuildEditor()
{
    const int nModel = m_state.m_nModel;
    if (nModel != 0 && nModel != 1)
        return;
    if (IsBuilt())
        DestroyHotSpots();
    const ModelLayout& layout = GetModelLayout(nModel);

    if (auto* pStart = m_client.findChild<QLabel*>(ControlName(kIdcStartPicture), Qt::FindDirectChildrenOnly))
        pStart->hide();

    // The bitmap follows the model whenever the picture shows another one, so that a model taken
    // twice between two builds still gets its own picture.
    auto* pPicture = m_client.findChild<QLabel*>(ControlName(kIdcPicture), Qt::FindDirectChildrenOnly);
    if (pPicture != nullptr && m_pPictureControl == nullptr)
    {
        m_pPictureControl = pPicture;
        pPicture->setFocusPolicy(Qt::StrongFocus);
        pPicture->setAccessibleName(QStringLiteral("Controller picture"));
        pPicture->installEventFilter(this);
    }
    if (pPicture != nullptr && m_nPictureModel != nModel)
    {
        CPNGResource bitmap;
        bitmap.Load(layout.nPictureBitmap, QString::fromLatin1(CPNGResource::kTypeBitmap));
        pPicture->setPixmap(QPixmap::fromImage(bitmap.Image()));
        if (auto* pControl = qobject_cast<CPictureControl*>(pPicture))
            pControl->SetSharpImagePath(BitmapResourcePath(layout.nPictureBitmap));
        m_nPictureModel = nModel;
    }
    m_nBuiltModel = nModel;

    CreateHotSpots(m_aButtons, layout.aButtons, kIdcButtonHotSpotFirst);
    for (std::size_t k = 0; k < layout.aOverlaysA.size() + layout.aOverlaysB.size(); ++k)
    {
        const bool bDeckA = k < layout.aOverlaysA.size();
        const OverlayLayout& overlay =
            bDeckA ? layout.aOverlaysA[k] : layout.aOverlaysB[k - layout.aOverlaysA.size()];
        auto pOverlay = CChildWidget<CGdipButton>(new CGdipButton(&m_client, 0, ToQRect(overlay.rc)));
        const std::size_t nInDeck = bDeckA ? k : k - layout.aOverlaysA.size();
        pOverlay->setObjectName(QStringLiteral("overlay%1%2").arg(bDeckA ? 'A' : 'B').arg(nInDeck));
        PassClicksThrough(*pOverlay);
        pOverlay->hide();
        (bDeckA ? m_aOverlaysA : m_aOverlaysB).push_back(std::move(pOverlay));
    }
    CreateCaptions(m_aButtons, layout.aButtons, kIdcButtonCaptionFirst);
    CreateHotSpots(m_aJogs, layout.aJogs, kIdcJogHotSpotFirst);
    CreateCaptions(m_aJogs, layout.aJogs, kIdcJogCaptionFirst);
    CreateHotSpots(m_aFaders, layout.aFaders, kIdcFaderHotSpotFirst);
    CreateCaptions(m_aFaders, layout.aFaders, kIdcFaderCaptionFirst);
    CreateHotSpots(m_aPots, layout.aPots, kIdcPotHotSpotFirst);
    CreateCaptions(m_aPots, layout.aPots, kIdcPotCaptionFirst);

    // LED captions sit on the caption place of the button that carries the lamp; they stay hidden
    // and empty until a picture export fills and shows them.
    const ModelTable& table = GetModelTable(nModel);
    for (std::size_t i = 0; i < table.aLedButtons.size(); ++i)
    {
        const int nLed = static_cast<int>(i) + 1;
        auto pCaption = CreateCaption(kIdcLedCaptionFirst + static_cast<int>(i),
                                      ToQRect(LedCaptionRect(layout, table.aLedButtons[i])),
                                      QColor::fromRgba(LedCaptionColour(layout, nLed)), false);
        m_aLedCaptions.push_back(std::move(pCaption));
    }

    SetCaptionTexts(m_aButtons, ControlKind::Button);
    SetCaptionTexts(m_aPots, ControlKind::Pot);
    SetCaptionTexts(m_aFaders, ControlKind::Fader);
    SetCaptionTexts(m_aJogs, ControlKind::Jog);

    for (int t = 0; t < 3; ++t)
    {
        const int nId = kIdcViewTabButtons + t;
        auto pTab =
            CChildWidget<CViewTabButton>(new CViewTabButton(&m_client, nId, ToQRect(kViewTabRects[t])));
        pTab->setObjectName(ControlName(nId));
        connect(pTab.Get(), &CGdipButton::CommandClicked, this, &CControllerPicture::CommandClicked);
        pTab->show();
        m_aViewTabs.push_back(std::move(pTab));
    }

    // Everything is shown, then the layers hide the members that share a place with another.
    for (auto* pCollection : {&m_aButtons, &m_aPots, &m_aFaders, &m_aJogs})
        for (HotSpotWidgets& hotSpot : *pCollection)
            SetShown(hotSpot, true);
    for (const ButtonPair& twin : layout.aStateTwins)
        SetButtonShown(twin.nSecond, false);
    for (auto* pOverlays : {&m_aOverlaysA, &m_aOverlaysB})
        for (auto& pOverlay : *pOverlays)
            pOverlay->show();
    ShowShiftLayer(Deck::A);
    ShowShiftLayer(Deck::B);
    ShowCtrlLayer();

    LoadImages(layout);
    SetPlainDots();

    ShowViewTab(1);

    if (pPicture != nullptr)
        pPicture->show();
}

void CControllerPicture::SetFound(ControlKind kind, int nNumber, bool bFound)
{
    if (kind == ControlKind::Led)
    {
        // A lamp is found on the button that carries it.
        if (nNumber >= 1 && nNumber <= static_cast<int>(m_state.m_aLedButtons.size()))
            if (CHotSpotButton* pOwner = HotSpot(
                    ControlKind::Button, m_state.m_aLedButtons[static_cast<std::size_t>(nNumber - 1)]))
                pOwner->SetFound(bFound);
        return;
    }
    if (CHotSpotButton* pButton = HotSpot(kind, nNumber))
        pButton->SetFound(bFound);
}

void CControllerPicture::ClearFound()
{
    for (auto* pCollection : {&m_aButtons, &m_aPots, &m_aFaders, &m_aJogs})
        for (HotSpotWidgets& hotSpot : *pCollection)
            hotSpot.pButton->SetFound(false);
}

bool CControllerPicture::IsFound(ControlKind kind, int nNumber) const
{
    const CHotSpotButton* pButton = HotSpot(kind, nNumber);
    return pButton != nullptr && pButton->IsFound();
}

void CControllerPicture::ShowStartPicture()
{
    if (auto* pPicture = m_client.findChild<QLabel*>(ControlName(kIdcPicture), Qt::FindDirectChildrenOnly))
        pPicture->hide();
    if (auto* pStart = m_client.findChild<QLabel*>(ControlName(kIdcStartPicture), Qt::FindDirectChildrenOnly))
        pStart->show();
}

void CControllerPicture::CreateHotSpots(std::vector<HotSpotWidgets>& aHotSpots,
                                        std::span<const HotSpotLayout> aLayouts, int nCommandFirst)
{
    for (std::size_t i = 0; i < aLayouts.size(); ++i)
    {
        const HotSpotLayout& place = aLayouts[i];
        const int nId = nCommandFirst + static_cast<int>(i);
        auto pButton = CChildWidget<CHotSpotButton>(
            new CHotSpotButton(&m_client, nId, ToQRect(place.rc), Qt::AlignHCenter));
        pButton->setObjectName(ControlName(nId));
        if (place.nDotShape >= 0 && place.nDotShape < static_cast<int>(std::size(kLedDotShapes)))
        {
            const LedDotShape& dot = kLedDotShapes[place.nDotShape];
            pButton->SetDotRect(QRect(dot.nX, dot.nY, dot.nWidth, dot.nHeight));
        }
        // A click gives the picture the keyboard focus, then selects.
        pButton->setFocusPolicy(Qt::NoFocus);
        connect(pButton.Get(), &CGdipButton::CommandClicked, this,
                [this](int nCommandId)
                {
                    if (QWidget* pFocus = FocusWidget(); pFocus != nullptr && pFocus->isVisible())
                        pFocus->setFocus(Qt::MouseFocusReason);
                    emit CommandClicked(nCommandId);
                });
        pButton->hide();
        HotSpotWidgets hotSpot;
        hotSpot.pButton = std::move(pButton);
        aHotSpots.push_back(std::move(hotSpot));
    }
}

void CControllerPicture::CreateCaptions(std::vector<HotSpotWidgets>& aHotSpots,
                                        std::span<const HotSpotLayout> aLayouts, int nCaptionFirst)
{
    for (std::size_t i = 0; i < aHotSpots.size() && i < aLayouts.size(); ++i)
    {
        const HotSpotLayout& place = aLayouts[i];
        aHotSpots[i].pCaption =
            CreateCaption(nCaptionFirst + static_cast<int>(i), ToQRect(place.rcCaption),
                          QColor::fromRgba(place.nCaptionColour), place.eCaptionAlign == CaptionAlign::Right);
    }
}

CChildWidget<CLabel> CControllerPicture::CreateCaption(int nId, const QRect& rect, const QColor& colour,
                                                       bool bRightAligned)
{
    auto pCaption = CChildWidget<CLabel>(new CLabel(
        &m_client, nId, QString(), bRightAligned ? CLabel::TextStyle::Right : CLabel::TextStyle::Left));
    pCaption->setObjectName(ControlName(nId));
    pCaption->setGeometry(rect);
    PassClicksThrough(*pCaption);
    pCaption->hide();
    CLabel::FontDescription font;
    font.strFaceName = QString::fromLatin1(kCaptionFont);
    font.nCharSet = kDefaultCharSet;
    font.nWeight = 700;
    pCaption->SetFontDescription(font).SetFontSize(kCaptionPoints).SetTransparent(true).SetTextColour(colour);
    return pCaption;
}

void CControllerPicture::SetCaptionTexts(std::vector<HotSpotWidgets>& aHotSpots, ControlKind kind)
{
    for (std::size_t i = 0; i < aHotSpots.size(); ++i)
        if (aHotSpots[i].pCaption)
            aHotSpots[i].pCaption->SetText(
                platform::qt::FromWindows1252(LoadResString(CaptionStringId(kind, static_cast<int>(i)))));
}

const QImage& CControllerPicture::CachedPng(int nPngId)
{
    auto it = m_aPngCache.find(nPngId);
    if (it == m_aPngCache.end())
    {
        CPNGResource image;
        image.Load(nPngId);
        it = m_aPngCache.emplace(nPngId, image.Image()).first;
    }
    return it->second;
}

void CControllerPicture::LoadImages(const ModelLayout& layout)
{
    // The images at twice the pixels are the button's to read, and only on a screen that needs them.
    const auto SetPng = [this](CGdipButton& button, int nSlot, int nPngId)
    { button.SetImage(nSlot, CachedPng(nPngId), PngResourcePath(nPngId)); };
    const std::pair<std::vector<HotSpotWidgets>*, std::span<const HotSpotLayout>> aKinds[] = {
        {&m_aButtons, layout.aButtons},
        {&m_aPots, layout.aPots},
        {&m_aFaders, layout.aFaders},
        {&m_aJogs, layout.aJogs}};
    for (const auto& [pHotSpots, aLayouts] : aKinds)
        for (std::size_t i = 0; i < pHotSpots->size() && i < aLayouts.size(); ++i)
        {
            CHotSpotButton& button = *(*pHotSpots)[i].pButton;
            for (int nLook = 0; nLook < kLookCount; ++nLook)
                SetPng(button, nLook, HotSpotPngId(aLayouts[i].eGroup, static_cast<Look>(nLook)));
            button.SetCurrentLook(kLookPlain);
        }
    for (int t = 0; t < static_cast<int>(m_aViewTabs.size()); ++t)
        for (int nLook = 0; nLook < kTabLookCount; ++nLook)
            SetPng(*m_aViewTabs[static_cast<std::size_t>(t)], nLook,
                   ViewTabPngId(t, static_cast<TabLook>(nLook)));
    for (std::size_t k = 0; k < m_aOverlaysA.size() + m_aOverlaysB.size(); ++k)
    {
        const bool bDeckA = k < m_aOverlaysA.size();
        CGdipButton& overlay = bDeckA ? *m_aOverlaysA[k] : *m_aOverlaysB[k - m_aOverlaysA.size()];
        SetPng(overlay, kOverlayShiftOff, OverlayPngId(static_cast<int>(k), false));
        SetPng(overlay, kOverlayShiftOn, OverlayPngId(static_cast<int>(k), true));
    }
    m_aPngCache.clear();
}

void CControllerPicture::DestroyHotSpots()
{
    m_keyMark.reset();
    m_selected.reset();
    m_aButtons.clear();
    m_aPots.clear();
    m_aFaders.clear();
    m_aJogs.clear();
    m_aLedCaptions.clear();
    m_aViewTabs.clear();
    m_aOverlaysA.clear();
    m_aOverlaysB.clear();
    m_aPngCache.clear();
    m_nBuiltModel = -1;
}

void CControllerPicture::ResetMarks()
{
    for (auto* pCollection : {&m_aButtons, &m_aPots, &m_aFaders, &m_aJogs})
        for (HotSpotWidgets& hotSpot : *pCollection)
            hotSpot.pButton->SetCurrentLook(kLookPlain);
    SetPlainDots();
}

void CControllerPicture::SetPlainDots()
{
    if (!IsBuilt())
        return;
    const ModelTable& table = GetModelTable(m_nBuiltModel);
    const QColor plain = QColor::fromRgba(kLookDotColours[kLookPlain]);
    for (std::size_t i = 0; i < m_aButtons.size(); ++i)
    {
        const int nButton = static_cast<int>(i) + 1;
        const bool bCarriesLamp =
            std::find(table.aLedButtons.begin(), table.aLedButtons.end(), nButton) != table.aLedButtons.end();
        CHotSpotButton& button = *m_aButtons[i].pButton;
        button.SetDotColour(bCarriesLamp && button.DotRect() ? std::optional<QColor>(plain) : std::nullopt);
    }
}

void CControllerPicture::MarkNormal(ControlKind kind, int nNumber)
{
    Mark(kind, nNumber, LookOf(Look::Plain));
}

void CControllerPicture::MarkModified(ControlKind kind, int nNumber)
{
    Mark(kind, nNumber, LookOf(Look::Modified));
}

void CControllerPicture::MarkSelected(ControlKind kind, int nNumber)
{
    Mark(kind, nNumber, LookOf(Look::Selected));
}

void CControllerPicture::MarkConflict(ControlKind kind, int nNumber)
{
    Mark(kind, nNumber, LookOf(Look::Conflict));
}

void CControllerPicture::MarkConflictPrompt(ControlKind kind, int nNumber)
{
    Mark(kind, nNumber, LookOf(Look::ConflictPrompt));
}

void CControllerPicture::Mark(ControlKind kind, int nNumber, int nLook)
{
    if (kind == ControlKind::Led)
    {
        MarkLed(nNumber, nLook);
        return;
    }
    HotSpotWidgets* pHotSpot = Find(kind, nNumber);
    if (pHotSpot == nullptr)
        return;
    if (kind == ControlKind::Button)
        SwapTwins(nNumber);
    pHotSpot->pButton->SetCurrentLook(nLook);
    if (nLook == LookOf(Look::Selected))
    {
        m_selected = ControlSelection{kind, nNumber};
        SetKeyboardMark(m_selected);
    }
}

void CControllerPicture::MarkLed(int nLed, int nLook)
{
    if (nLed < 1 || nLed > static_cast<int>(m_state.m_aLedButtons.size()))
        return;
    HotSpotWidgets* pOwner =
        Find(ControlKind::Button, m_state.m_aLedButtons[static_cast<std::size_t>(nLed - 1)]);
    if (pOwner == nullptr)
        return;
    if (nLook == LookOf(Look::Selected))
    {
        m_selected =
            ControlSelection{ControlKind::Button, m_state.m_aLedButtons[static_cast<std::size_t>(nLed - 1)]};
        SetKeyboardMark(m_selected);
    }
    if (!pOwner->pButton->DotRect())
        return;
    pOwner->pButton->SetDotColour(QColor::fromRgba(kLookDotColours[nLook]));
}

void CControllerPicture::SwapTwins(int nButton)
{
    for (const ButtonPair& twin : GetModelLayout(m_nBuiltModel).aStateTwins)
    {
        if (nButton != twin.nFirst && nButton != twin.nSecond)
            continue;
        const bool bFirst = nButton == twin.nFirst;
        SetButtonShown(twin.nFirst, bFirst);
        SetButtonShown(twin.nSecond, !bFirst);
    }
}

void CControllerPicture::ShowShiftLayer(Deck deck)
{
    if (!IsBuilt())
        return;
    const ModelLayout& layout = GetModelLayout(m_nBuiltModel);
    const bool bShift = deck == Deck::A ? m_state.m_bShiftA : m_state.m_bShiftB;
    for (const ButtonPair& pair : deck == Deck::A ? layout.aShiftPairsA : layout.aShiftPairsB)
    {
        SetButtonShown(pair.nFirst, !bShift);
        SetButtonShown(pair.nSecond, bShift);
    }
    for (auto& pOverlay : deck == Deck::A ? m_aOverlaysA : m_aOverlaysB)
        pOverlay->SetCurrentLook(bShift ? kOverlayShiftOn : kOverlayShiftOff);
}

void CControllerPicture::ShowCtrlLayer()
{
    if (!IsBuilt())
        return;
    const int nPairs = GetModelLayout(m_nBuiltModel).nEncoderPairs;
    if (nPairs == 0)
        return;
    // States beyond the last pair show the last pair, as the device's higher states do.
    const int nState = std::clamp(m_state.m_nCtrlState, 1, nPairs);
    for (int nPot = 1; nPot <= 2 * nPairs; ++nPot)
        SetPotShown(nPot, (nPot + 1) / 2 == nState);
}

void CControllerPicture::ShowViewTab(int nTab)
{
    for (std::size_t t = 0; t < m_aViewTabs.size(); ++t)
        m_aViewTabs[t]->SetCurrent(static_cast<int>(t) == nTab - 1);
    m_nViewTab = nTab;
    if (QWidget* pFocus = FocusWidget(); pFocus != nullptr && pFocus->hasFocus())
        PlaceKeyboardMark();
}

QWidget* CControllerPicture::FocusWidget() const
{
    return m_pPictureControl;
}

std::vector<CControllerPicture::KeyStop> CControllerPicture::KeyStops() const
{
    std::vector<KeyStop> aStops;
    if (!IsBuilt())
        return aStops;
    const auto add = [&](ControlKind kind, int nNumber)
    {
        const CHotSpotButton* pButton = HotSpot(kind, nNumber);
        if (pButton == nullptr || !pButton->isVisibleTo(&m_client))
            return;
        const QRect rc = pButton->geometry();
        aStops.push_back({{kind, nNumber}, {rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1}});
    };
    if (m_nViewTab == 1)
    {
        for (const auto& [pszKind, pCollection] :
             {std::pair{ControlKind::Button, &m_aButtons}, std::pair{ControlKind::Pot, &m_aPots},
              std::pair{ControlKind::Fader, &m_aFaders}, std::pair{ControlKind::Jog, &m_aJogs}})
            for (std::size_t i = 0; i < pCollection->size(); ++i)
                add(pszKind, static_cast<int>(i) + 1);
        return aStops;
    }
    // An LED view: the buttons that carry a lamp of its half, each once.
    const std::vector<int>& aLedButtons = m_state.m_aLedButtons;
    const std::size_t nHalf = aLedButtons.size() / 2;
    const std::size_t nFirst = m_nViewTab == 2 ? 0 : nHalf;
    const std::size_t nEnd = m_nViewTab == 2 ? nHalf : aLedButtons.size();
    std::vector<int> aButtons(aLedButtons.begin() + static_cast<std::ptrdiff_t>(nFirst),
                              aLedButtons.begin() + static_cast<std::ptrdiff_t>(nEnd));
    std::sort(aButtons.begin(), aButtons.end());
    aButtons.erase(std::unique(aButtons.begin(), aButtons.end()), aButtons.end());
    for (int nButton : aButtons)
        add(ControlKind::Button, nButton);
    return aStops;
}

void CControllerPicture::SetKeyboardMark(const std::optional<ControlSelection>& mark)
{
    const bool bFocused = m_pPictureControl != nullptr && m_pPictureControl->hasFocus();
    if (m_keyMark)
        if (CHotSpotButton* pOld = HotSpot(m_keyMark->kind, m_keyMark->nNumber))
            pOld->SetFocusMark(false);
    m_keyMark = mark;
    if (!m_keyMark)
        return;
    if (CHotSpotButton* pNew = HotSpot(m_keyMark->kind, m_keyMark->nNumber))
    {
        pNew->SetFocusMark(bFocused);
        // A screen reader names the framed hot spot ("B12 Cue DA"): the hot spot carries the name,
        // the picture control describes itself by it, and while the picture has the focus the
        // hot spot is announced as the one the keys stand on.
        const QString strSpoken = platform::qt::FromWindows1252(
            ControlSpokenName(m_state, m_state.RowOfSelection(m_keyMark->kind, m_keyMark->nNumber)));
        pNew->setAccessibleName(strSpoken);
        if (m_pPictureControl != nullptr)
            m_pPictureControl->setAccessibleDescription(strSpoken);
        if (bFocused)
        {
            QAccessibleEvent event(pNew, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

void CControllerPicture::PlaceKeyboardMark()
{
    const std::vector<KeyStop> aStops = KeyStops();
    const auto isStop = [&](const std::optional<ControlSelection>& control)
    {
        return control && std::any_of(aStops.begin(), aStops.end(),
                                      [&](const KeyStop& stop) { return stop.control == *control; });
    };
    if (isStop(m_keyMark))
    {
        SetKeyboardMark(m_keyMark);
        return;
    }
    if (isStop(m_selected))
    {
        SetKeyboardMark(m_selected);
        return;
    }
    std::vector<PixelRect> aPlaces;
    for (const KeyStop& stop : aStops)
        aPlaces.push_back(stop.rc);
    const int nFirst = FirstInReadingOrder(aPlaces);
    SetKeyboardMark(nFirst >= 0
                        ? std::optional<ControlSelection>(aStops[static_cast<std::size_t>(nFirst)].control)
                        : std::nullopt);
}

void CControllerPicture::MoveKeyboardMark(ArrowDirection eDirection)
{
    PlaceKeyboardMark();
    if (!m_keyMark)
        return;
    const std::vector<KeyStop> aStops = KeyStops();
    std::vector<PixelRect> aPlaces;
    int nFrom = -1;
    for (std::size_t i = 0; i < aStops.size(); ++i)
    {
        aPlaces.push_back(aStops[i].rc);
        if (aStops[i].control == *m_keyMark)
            nFrom = static_cast<int>(i);
    }
    const int nTo = NearestInDirection(aPlaces, nFrom, eDirection);
    if (nTo >= 0 && nTo != nFrom)
        SetKeyboardMark(aStops[static_cast<std::size_t>(nTo)].control);
}

bool CControllerPicture::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != m_pPictureControl)
        return QObject::eventFilter(pWatched, pEvent);
    switch (pEvent->type())
    {
    case QEvent::FocusIn:
        PlaceKeyboardMark();
        break;
    case QEvent::FocusOut:
        if (m_keyMark)
            if (CHotSpotButton* pMarked = HotSpot(m_keyMark->kind, m_keyMark->nNumber))
                pMarked->SetFocusMark(false);
        break;
    case QEvent::KeyPress:
    {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            break;
        if (const std::optional<ArrowDirection> eArrow = ArrowOf(pKey->key()))
        {
            MoveKeyboardMark(*eArrow);
            return true;
        }
        switch (pKey->key())
        {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PlaceKeyboardMark();
            if (m_keyMark)
                if (const CHotSpotButton* pMarked = HotSpot(m_keyMark->kind, m_keyMark->nNumber))
                    emit CommandClicked(pMarked->CommandId());
            return true;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

QFont CControllerPicture::ExportCaptionFont(const QFont& windowFont)
{
    QFont font = windowFont;
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

void CControllerPicture::UseExportCaptionFont(bool bExport)
{
    const auto apply = [bExport](CLabel& caption)
    {
        if (bExport)
            caption.setFont(ExportCaptionFont(caption.font()));
        else
            caption.SetFontDescription(caption.Description()); // the label's own font again
    };
    for (std::vector<HotSpotWidgets>* pCollection : {&m_aButtons, &m_aPots, &m_aFaders, &m_aJogs})
        for (HotSpotWidgets& hotSpot : *pCollection)
            if (hotSpot.pCaption)
                apply(*hotSpot.pCaption);
    for (CChildWidget<CLabel>& pCaption : m_aLedCaptions)
        apply(*pCaption);
}

void CControllerPicture::SetCaptionText(ControlKind kind, int nNumber, const std::string& strText)
{
    CLabel* pCaption = Caption(kind, nNumber);
    const std::optional<QRect> rcPlace = CaptionPlace(kind, nNumber);
    if (pCaption == nullptr || !rcPlace)
        return;
    const QString str = platform::qt::FromWindows1252(strText);
    // A text wider than the caption's place would be wrapped, and the caption is one line high:
    // the caption grows to the text's width, away from the side it is aligned to, and goes back
    // to its place with a text that fits.
    QRect rc = *rcPlace;
    const int nWidth = QFontMetrics(pCaption->font()).horizontalAdvance(str) + kCaptionSlack;
    if (nWidth > rc.width())
    {
        if (pCaption->GetTextStyle() == CLabel::TextStyle::Right)
            rc.setLeft(rc.right() + 1 - nWidth);
        else
            rc.setWidth(nWidth);
    }
    pCaption->setGeometry(rc);
    pCaption->SetText(str);
}

std::optional<QRect> CControllerPicture::CaptionPlace(ControlKind kind, int nNumber) const
{
    if (!IsBuilt())
        return std::nullopt;
    const ModelLayout& layout = GetModelLayout(m_nBuiltModel);
    if (kind == ControlKind::Led)
    {
        const ModelTable& table = GetModelTable(m_nBuiltModel);
        if (nNumber < 1 || nNumber > static_cast<int>(table.aLedButtons.size()))
            return std::nullopt;
        return ToQRect(LedCaptionRect(layout, table.aLedButtons[static_cast<std::size_t>(nNumber - 1)]));
    }
    const std::span<const HotSpotLayout> aPlaces = kind == ControlKind::Button  ? layout.aButtons
                                                   : kind == ControlKind::Pot   ? layout.aPots
                                                   : kind == ControlKind::Fader ? layout.aFaders
                                                   : kind == ControlKind::Jog
                                                       ? layout.aJogs
                                                       : std::span<const HotSpotLayout>();
    if (nNumber < 1 || nNumber > static_cast<int>(aPlaces.size()))
        return std::nullopt;
    return ToQRect(aPlaces[static_cast<std::size_t>(nNumber - 1)].rcCaption);
}

void CControllerPicture::ShowCaption(ControlKind kind, int nNumber, bool bShown)
{
    if (CLabel* pCaption = Caption(kind, nNumber))
        pCaption->setVisible(bShown);
}

PicturePixels CControllerPicture::RenderPictureArea(int nWidth, int nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        return {};
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The keyboard's frame is no part of the picture.
    CHotSpotButton* pMarked = m_keyMark ? HotSpot(m_keyMark->kind, m_keyMark->nNumber) : nullptr;
    const bool bMarked = pMarked != nullptr && pMarked->HasFocusMark();
    if (bMarked)
        pMarked->SetFocusMark(false);
    // Rendering paints the client and its children straight into the image; nothing is read
    // back from the screen.
    m_client.render(&image, QPoint(), QRegion(0, 0, nWidth, nHeight));
    if (bMarked)
        pMarked->SetFocusMark(true);
    return ImagePixels(image);
}

std::vector<CControllerPicture::HotSpotWidgets>* CControllerPicture::Collection(ControlKind kind)
{
    return const_cast<std::vector<HotSpotWidgets>*>(std::as_const(*this).Collection(kind));
}

const std::vector<CControllerPicture::HotSpotWidgets>* CControllerPicture::Collection(ControlKind kind) const
{
    if (kind == ControlKind::Button)
        return &m_aButtons;
    if (kind == ControlKind::Pot)
        return &m_aPots;
    if (kind == ControlKind::Fader)
        return &m_aFaders;
    if (kind == ControlKind::Jog)
        return &m_aJogs;
    return nullptr;
}

CControllerPicture::HotSpotWidgets* CControllerPicture::Find(ControlKind kind, int nNumber)
{
    return const_cast<HotSpotWidgets*>(std::as_const(*this).Find(kind, nNumber));
}

const CControllerPicture::HotSpotWidgets* CControllerPicture::Find(ControlKind kind, int nNumber) const
{
    const std::vector<HotSpotWidgets>* pCollection = Collection(kind);
    if (pCollection == nullptr || nNumber < 1 || nNumber > static_cast<int>(pCollection->size()))
        return nullptr;
    return &(*pCollection)[static_cast<std::size_t>(nNumber - 1)];
}

void CControllerPicture::SetShown(HotSpotWidgets& hotSpot, bool bShown)
{
    hotSpot.pButton->setVisible(bShown);
    if (hotSpot.pCaption)
        hotSpot.pCaption->setVisible(bShown);
}

void CControllerPicture::SetButtonShown(int nButton, bool bShown)
{
    if (HotSpotWidgets* pHotSpot = Find(ControlKind::Button, nButton))
        SetShown(*pHotSpot, bShown);
}

void CControllerPicture::SetPotShown(int nPot, bool bShown)
{
    if (HotSpotWidgets* pHotSpot = Find(ControlKind::Pot, nPot))
        SetShown(*pHotSpot, bShown);
}

CHotSpotButton* CControllerPicture::HotSpot(ControlKind kind, int nNumber) const
{
    const auto* pHotSpot = Find(kind, nNumber);
    return pHotSpot != nullptr ? pHotSpot->pButton.Get() : nullptr;
}

CLabel* CControllerPicture::Caption(ControlKind kind, int nNumber) const
{
    if (kind == ControlKind::Led)
    {
        if (nNumber < 1 || nNumber > static_cast<int>(m_aLedCaptions.size()))
            return nullptr;
        return m_aLedCaptions[static_cast<std::size_t>(nNumber - 1)].Get();
    }
    const auto* pHotSpot = Find(kind, nNumber);
    return pHotSpot != nullptr ? pHotSpot->pCaption.Get() : nullptr;
}

bool CControllerPicture::IsHotSpotVisible(ControlKind kind, int nNumber) const
{
    const CHotSpotButton* pButton = HotSpot(kind, nNumber);
    return pButton != nullptr && pButton->isVisibleTo(&m_client);
}

int CControllerPicture::CurrentLook(ControlKind kind, int nNumber) const
{
    const CHotSpotButton* pButton = HotSpot(kind, nNumber);
    return pButton != nullptr ? pButton->CurrentLook() : -1;
}

CViewTabButton* CControllerPicture::ViewTab(int nTab) const
{
    if (nTab < 1 || nTab > static_cast<int>(m_aViewTabs.size()))
        return nullptr;
    return m_aViewTabs[static_cast<std::size_t>(nTab - 1)].Get();
}

CGdipButton* CControllerPicture::Overlay(Deck deck, int nOverlay) const
{
    const auto& aOverlays = deck == Deck::A ? m_aOverlaysA : m_aOverlaysB;
    if (nOverlay < 0 || nOverlay >= static_cast<int>(aOverlays.size()))
        return nullptr;
    return aOverlays[static_cast<std::size_t>(nOverlay)].Get();
}
