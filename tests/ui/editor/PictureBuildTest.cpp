#include "PictureFixture.h"

#include "widgets/PNGResource.h"

#include <QPixmap>

namespace
{

QString Name(int nId)
{
    return QStringLiteral("ctl%1").arg(nId);
}

QImage BitmapResource(int nId)
{
    CPNGResource bitmap;
    EXPECT_TRUE(bitmap.Load(nId, QString::fromLatin1(CPNGResource::kTypeBitmap)));
    return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

QImage PictureShown(const QLabel& label)
{
    return label.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(PictureTest, ArdoHasItsHotSpotsAndNoWidgetsOnTheBelvikOnlyIds)
{
    m_state.m_nPrevModel = -1;
    m_pEditor->Panel().OnViewBlinkingLeds();
    Build(0);

    EXPECT_EQ(VisibleCount(ControlKind::Button, 63), 45);
    EXPECT_EQ(VisibleCount(ControlKind::Pot, 17), 10);
    EXPECT_EQ(VisibleCount(ControlKind::Fader, 6), 6);
    EXPECT_EQ(VisibleCount(ControlKind::Jog, 2), 2);
    for (int nId = 1345; nId <= 1362; ++nId)
        EXPECT_EQ(m_client.findChild<QWidget*>(Name(nId)), nullptr) << nId;
    for (int nId = 1410; nId <= 1416; ++nId)
        EXPECT_EQ(m_client.findChild<QWidget*>(Name(nId)), nullptr) << nId;
    EXPECT_NE(m_client.findChild<QWidget*>(Name(1344)), nullptr);
    EXPECT_NE(m_client.findChild<QWidget*>(Name(1409)), nullptr);
    EXPECT_EQ(Picture().Overlay(Deck::A, 0), nullptr);

    // The start picture gives way to the model's bitmap, and the view is Buttons.
    EXPECT_TRUE(m_pStartPicture->isHidden());
    EXPECT_FALSE(m_pPictureControl->isHidden());
    EXPECT_EQ(PictureShown(*m_pPictureControl), BitmapResource(kIdbArdoPicture));
    EXPECT_EQ(m_state.m_nPrevModel, 0);
    EXPECT_EQ(m_pEditor->Panel().ViewTab(), 1);
    EXPECT_TRUE(Picture().ViewTab(1)->IsCurrent());
    EXPECT_FALSE(Picture().ViewTab(2)->IsCurrent());
    // The LED captions exist, empty and hidden.
    ASSERT_NE(Picture().Caption(ControlKind::Led, 30), nullptr);
    EXPECT_TRUE(Picture().Caption(ControlKind::Led, 30)->isHidden());
    EXPECT_TRUE(Picture().Caption(ControlKind::Led, 30)->StoredText().isEmpty());
    EXPECT_EQ(Picture().Caption(ControlKind::Led, 31), nullptr);
}

struct TellingRect
{
    int nModel;          // -1: both models
    const char* pszKind; // "Tab" for the view tabs, "JogCaption" for the jog captions
    int nNumber;
    QRect rect;
};

QRect Ltrb(int nLeft, int nTop, int nRight, int nBottom)
{
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

const TellingRect kTellingRects[] = {
    {-1, "J", 1, Ltrb(67, 268, 218, 418)},           {-1, "J", 2, Ltrb(499, 268, 650, 418)},
    {-1, "JogCaption", 1, Ltrb(138, 258, 182, 273)}, {-1, "JogCaption", 2, Ltrb(561, 258, 605, 273)},
    {0, "Fader", 1, Ltrb(28, 148, 88, 246)},         {0, "Fader", 2, Ltrb(633, 148, 693, 246)},
    {1, "Fader", 1, Ltrb(22, 148, 82, 246)},         {1, "Fader", 2, Ltrb(638, 148, 698, 246)},
    {-1, "Fader", 3, Ltrb(245, 293, 305, 391)},      {-1, "Fader", 4, Ltrb(332, 293, 392, 391)},
    {-1, "Fader", 5, Ltrb(418, 293, 478, 391)},      {-1, "Fader", 6, Ltrb(317, 404, 419, 464)},
    {0, "Button", 1, Ltrb(133, 53, 170, 76)},        {-1, "Button", 2, Ltrb(225, 53, 262, 76)},
    {-1, "Button", 3, Ltrb(454, 53, 491, 76)},       {0, "Button", 4, Ltrb(546, 53, 583, 76)},
    {1, "Button", 1, Ltrb(134, 58, 171, 81)},        {1, "Button", 4, Ltrb(545, 58, 582, 81)},
    {-1, "Tab", 1, Ltrb(150, 0, 220, 14)},           {-1, "Tab", 2, Ltrb(320, 0, 380, 14)},
    {-1, "Tab", 3, Ltrb(468, 0, 568, 14)},
};

class TellingRectTest : public PictureTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(TellingRectTest, HotSpotsLandAtTheirClientPixels)
{
    const int nModel = GetParam();
    Build(nModel);
    const QImage shot = Shot();
    for (const TellingRect& telling : kTellingRects)
    {
        if (telling.nModel != -1 && telling.nModel != nModel)
            continue;
        const std::string strKind = telling.pszKind;
        SCOPED_TRACE(testing::Message() << "model " << nModel << " " << strKind << " " << telling.nNumber);
        QWidget* pWidget = nullptr;
        if (strKind == "Tab")
            pWidget = Picture().ViewTab(telling.nNumber);
        else if (strKind == "JogCaption")
            pWidget = Picture().Caption(ControlKind::Jog, telling.nNumber);
        else
            pWidget = Picture().HotSpot(*ParseKind(strKind), telling.nNumber);
        ASSERT_NE(pWidget, nullptr);
        EXPECT_EQ(pWidget->geometry(), telling.rect);
        EXPECT_TRUE(pWidget->isVisible());
        // Nothing covers a hot spot (the jog captions overlap the top rows of the jogs): the client
        // shows exactly what the hot spot paints.
        if (strKind == "JogCaption")
            continue;
        QRect rcCompare = telling.rect;
        if (ParseKind(strKind) == ControlKind::Jog)
            rcCompare.setTop(273);
        const QImage own = pWidget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.copy(rcCompare), own.copy(rcCompare.translated(-telling.rect.topLeft())));
    }
}

INSTANTIATE_TEST_SUITE_P(BothModels, TellingRectTest, ::testing::Values(0, 1));

struct CaptionCase
{
    int nModel;
    ControlKind kind;
    int nNumber;
    const char* pszText; // nullptr: not checked (LED captions are empty)
    QRgb colour;
    bool bRight;
};

class PictureBuildModel : public PictureTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(PictureBuildModel, CaptionsCarryTextColourAndAlignmentOfTheirControl)
{
    constexpr QRgb kBlack = 0xFF000000;
    constexpr QRgb kWhite = 0xFFFFFFFF;
    const CaptionCase aCases[] = {
        {0, ControlKind::Button, 1, "B01", kBlack, false},
        {0, ControlKind::Button, 45, "B45", kBlack, false},
        {0, ControlKind::Pot, 10, "P10", kBlack, false},
        {0, ControlKind::Jog, 2, "J02", kBlack, false},
        {0, ControlKind::Led, 1, nullptr, kBlack, false},
        {1, ControlKind::Button, 1, "B01", kWhite, false},
        {1, ControlKind::Button, 2, "B02", kBlack, false},
        {1, ControlKind::Button, 9, "B09", kWhite, true},
        {1, ControlKind::Button, 39, "B39", kWhite, true},
        {1, ControlKind::Button, 42, "B42", kBlack, false},
        {1, ControlKind::Button, 58, "B58", kWhite, false},
        {1, ControlKind::Button, 59, "S01", kWhite, false},
        {1, ControlKind::Button, 62, "S04", kBlack, false},
        {1, ControlKind::Pot, 7, "P07", kWhite, false},
        {1, ControlKind::Pot, 8, "P08", kBlack, false},
        {1, ControlKind::Pot, 17, "P17", kBlack, false},
        {1, ControlKind::Fader, 1, "F01", kWhite, false},
        {1, ControlKind::Fader, 3, "F03", kBlack, false},
        {1, ControlKind::Jog, 1, "J01", kWhite, false},
        {1, ControlKind::Led, 12, nullptr, kBlack, false},
        {1, ControlKind::Led, 20, nullptr, kWhite, false},
        {1, ControlKind::Led, 68, nullptr, kBlack, false},
    };
    const int nModel = GetParam();
    Build(nModel);
    for (const CaptionCase& c : aCases)
    {
        if (c.nModel != nModel)
            continue;
        SCOPED_TRACE(testing::Message() << "model " << nModel << " " << KindText(c.kind) << " " << c.nNumber);
        const CLabel* pCaption = Picture().Caption(c.kind, c.nNumber);
        ASSERT_NE(pCaption, nullptr);
        if (c.pszText != nullptr)
        {
            EXPECT_EQ(pCaption->StoredText(), QString::fromLatin1(c.pszText));
        }
        EXPECT_EQ(pCaption->TextColour().rgba(), c.colour);
        EXPECT_EQ(pCaption->GetTextStyle(), c.bRight ? CLabel::TextStyle::Right : CLabel::TextStyle::Left);
        EXPECT_EQ(pCaption->Description().strFaceName, QStringLiteral("Verdana"));
        EXPECT_EQ(pCaption->Description().nWeight, 700);
        EXPECT_EQ(pCaption->Description().nHeight, -8); // 6 points at 96 dots per inch
        EXPECT_TRUE(pCaption->IsTransparent());
    }
}

TEST_F(PictureTest, ModelChangeReplacesEveryWidgetWithTheOtherModelsSet)
{
    Build(0);
    const int nArdoWidgets = static_cast<int>(m_client.findChildren<CGdipButton*>().size());
    EXPECT_EQ(nArdoWidgets, 45 + 10 + 6 + 2 + 3);

    Picture().DestroyHotSpots();
    EXPECT_FALSE(Picture().IsBuilt());
    EXPECT_TRUE(m_client.findChildren<CGdipButton*>().empty());
    EXPECT_TRUE(m_client.findChildren<CLabel*>().empty());

    Build(1);
    EXPECT_EQ(Picture().BuiltModel(), 1);
    EXPECT_EQ(m_state.m_nPrevModel, 1);
    EXPECT_EQ(m_client.findChildren<CGdipButton*>().size(), 63u + 17 + 6 + 2 + 3 + 16);
    EXPECT_EQ(m_client.findChildren<CLabel*>().size(), 63u + 17 + 6 + 2 + 98);
    // Shift members (12), the two state twins and the encoder pots 3 to 6 start hidden.
    EXPECT_EQ(VisibleCount(ControlKind::Button, 63), 63 - 12 - 2);
    EXPECT_EQ(VisibleCount(ControlKind::Pot, 17), 17 - 4);
    EXPECT_NE(m_client.findChild<QWidget*>(Name(1362)), nullptr);
    EXPECT_NE(m_client.findChild<QWidget*>(Name(1416)), nullptr);
    EXPECT_EQ(PictureShown(*m_pPictureControl), BitmapResource(kIdbBelvikPicture));
    EXPECT_EQ(Picture().HotSpot(ControlKind::Fader, 1)->geometry(), QRect(22, 148, 60, 98));

    // Back to the Ardo: its own bitmap again, although the picture was built before.
    Picture().DestroyHotSpots();
    Build(0);
    EXPECT_EQ(PictureShown(*m_pPictureControl), BitmapResource(kIdbArdoPicture));
    EXPECT_EQ(static_cast<int>(m_client.findChildren<CGdipButton*>().size()), nArdoWidgets);
}

TEST_P(PictureBuildModel, EveryHotSpotHasTheFiveImagesOfItsGroup)
{
    const int nModel = GetParam();
    Build(nModel);
    const ModelLayout& layout = GetModelLayout(nModel);
    const std::pair<ControlKind, std::span<const HotSpotLayout>> aKinds[] = {
        {ControlKind::Button, layout.aButtons},
        {ControlKind::Pot, layout.aPots},
        {ControlKind::Fader, layout.aFaders},
        {ControlKind::Jog, layout.aJogs}};
    for (const auto& [kind, aLayouts] : aKinds)
        for (std::size_t i = 0; i < aLayouts.size(); ++i)
        {
            const CGdipButton* pButton = Picture().HotSpot(kind, static_cast<int>(i) + 1);
            ASSERT_NE(pButton, nullptr);
            for (int nLook = 0; nLook < kLookCount; ++nLook)
            {
                CPNGResource expected;
                ASSERT_TRUE(expected.Load(HotSpotPngId(aLayouts[i].eGroup, static_cast<Look>(nLook))));
                EXPECT_EQ(pButton->SlotImage(nLook), expected.Image())
                    << nModel << " " << KindText(kind) << " " << i + 1 << " look " << nLook;
            }
            EXPECT_EQ(pButton->CurrentLook(), 0);
        }
    for (int nTab = 1; nTab <= 3; ++nTab)
        for (int nLook = 0; nLook < kTabLookCount; ++nLook)
            EXPECT_FALSE(Picture().ViewTab(nTab)->SlotImage(nLook).isNull());
    Picture().DestroyHotSpots();
}

INSTANTIATE_TEST_SUITE_P(BothModels, PictureBuildModel, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == 0 ? "Ardo" : "Belvik"; });
