#include "PictureFixture.h"
#include "support/PropertyRecordFor.h"

#include "device/PropertyNames.h"
#include "platform/ScriptedMessageBox.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cstring>
#include <map>
#include <set>

namespace
{

PropertyRecord Record(std::uint16_t nId, std::uint32_t nDeckMask, std::uint16_t nIndex = 0,
                      bool bReadable = true)
{
    return PropertyRecordFor(nId, nDeckMask, nIndex, bReadable);
}

std::set<int> VisiblePots(const CControllerPicture& picture, int nLast)
{
    std::set<int> aVisible;
    for (int n = 1; n <= nLast; ++n)
        if (picture.IsHotSpotVisible(ControlKind::Pot, n))
            aVisible.insert(n);
    return aVisible;
}

// A left click at a client point, delivered through the window as the mouse would.
void ClickAt(QWidget& client, QPoint point)
{
    QTest::mouseClick(client.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
}

} // namespace

TEST_F(PictureTest, CtrlStateShowsOnlyItsEncoderPair)
{
    Build(1);
    Shot();
    const std::pair<int, std::set<int>> aCases[] = {
        {2, {3, 4}}, {3, {5, 6}}, {1, {1, 2}}, {7, {5, 6}}, {0, {1, 2}}};
    for (const auto& [nState, aPots] : aCases)
    {
        m_state.m_nCtrlState = nState;
        Picture().ShowCtrlLayer();
        std::set<int> aExpected = aPots;
        for (int n = 7; n <= 17; ++n)
            aExpected.insert(n);
        EXPECT_EQ(VisiblePots(Picture(), 17), aExpected) << "ctrl state " << nState;
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(Picture().Caption(ControlKind::Pot, n)->isVisible(), aPots.count(n) == 1)
                << nState << " " << n;
    }

    // Pots 1, 3 and 5 share one place: with state 2 a click there is pot 3's.
    m_state.m_nCtrlState = 2;
    Picture().ShowCtrlLayer();
    QSignalSpy clicks(&Picture(), &CControllerPicture::CommandClicked);
    ClickAt(m_client, Picture().HotSpot(ControlKind::Pot, 3)->geometry().center());
    ClickAt(m_client, Picture().HotSpot(ControlKind::Pot, 4)->geometry().center());
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1402);
    EXPECT_EQ(clicks.at(1).at(0).toInt(), 1403);
}

TEST_F(PictureTest, ShiftLayerShowsTheHeldMembersOfOneDeck)
{
    Build(1);
    const ModelLayout& layout = GetModelLayout(1);
    m_state.m_bShiftA = true;
    Picture().ShowShiftLayer(Deck::A);
    for (const ButtonPair& pair : layout.aShiftPairsA)
    {
        EXPECT_FALSE(Picture().IsHotSpotVisible(ControlKind::Button, pair.nFirst)) << pair.nFirst;
        EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, pair.nSecond)) << pair.nSecond;
        EXPECT_TRUE(Picture().Caption(ControlKind::Button, pair.nFirst)->isHidden());
        EXPECT_FALSE(Picture().Caption(ControlKind::Button, pair.nSecond)->isHidden());
    }
    for (const ButtonPair& pair : layout.aShiftPairsB)
    {
        EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, pair.nFirst)) << pair.nFirst;
        EXPECT_FALSE(Picture().IsHotSpotVisible(ControlKind::Button, pair.nSecond)) << pair.nSecond;
    }
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(Picture().Overlay(Deck::A, k)->CurrentLook(), 1) << k;
        EXPECT_EQ(Picture().Overlay(Deck::B, k)->CurrentLook(), 0) << k;
    }

    m_state.m_bShiftA = false;
    Picture().ShowShiftLayer(Deck::A);
    for (const ButtonPair& pair : layout.aShiftPairsA)
    {
        EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, pair.nFirst));
        EXPECT_FALSE(Picture().IsHotSpotVisible(ControlKind::Button, pair.nSecond));
    }
    EXPECT_EQ(Picture().Overlay(Deck::A, 0)->CurrentLook(), 0);

    // A build shows the layers the state holds.
    m_state.m_bShiftB = true;
    m_state.m_nCtrlState = 3;
    Picture().DestroyHotSpots();
    Build(1);
    EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 16));
    EXPECT_FALSE(Picture().IsHotSpotVisible(ControlKind::Button, 15));
    EXPECT_EQ(VisiblePots(Picture(), 6), (std::set<int>{5, 6}));
}

TEST_F(PictureTest, MarkingAStateTwinSwapsItWithThePushButtonAtItsPlace)
{
    Build(1);
    struct Step
    {
        void (CControllerPicture::*pMark)(ControlKind, int);
        int nButton;
        int nShown;
        int nHidden;
    };
    const Step aSteps[] = {
        {&CControllerPicture::MarkSelected, 62, 62, 1},       {&CControllerPicture::MarkNormal, 1, 1, 62},
        {&CControllerPicture::MarkModified, 63, 63, 4},       {&CControllerPicture::MarkConflict, 4, 4, 63},
        {&CControllerPicture::MarkConflictPrompt, 62, 62, 1},
    };
    for (const Step& step : aSteps)
    {
        (Picture().*step.pMark)(ControlKind::Button, step.nButton);
        SCOPED_TRACE(testing::Message() << "marked " << step.nButton);
        EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, step.nShown));
        EXPECT_FALSE(Picture().IsHotSpotVisible(ControlKind::Button, step.nHidden));
        EXPECT_FALSE(Picture().Caption(ControlKind::Button, step.nShown)->isHidden());
        EXPECT_TRUE(Picture().Caption(ControlKind::Button, step.nHidden)->isHidden());
    }
    EXPECT_EQ(Picture().CurrentLook(ControlKind::Button, 62), 4);

    // Reset gives the plain look without swapping back.
    Picture().ResetMarks();
    EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 62));
    EXPECT_FALSE(Picture().IsHotSpotVisible(ControlKind::Button, 1));
    EXPECT_EQ(Picture().CurrentLook(ControlKind::Button, 62), 0);

    // The Ardo has no twins: its button 1 stays whatever is marked.
    Picture().DestroyHotSpots();
    Build(0);
    Picture().MarkSelected(ControlKind::Button, 1);
    Picture().MarkSelected(ControlKind::Button, 4);
    EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 1));
    EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 4));
}

TEST_F(PictureTest, TheEditorBuildFollowsTheDevicesEnumeration)
{
    auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope scope(pBoxes);
    pBoxes->Answer(platform::MessageBoxResult::Ok);

    CFakeProperties& device = m_device;
    device.m_aValues[{kPropertyShiftState, 0}] = 1;
    device.m_aValues[{kPropertyShiftState, 1}] = 0;
    device.m_aValues[{kPropertyCtrlState, 0}] = 1;
    device.m_aFailing.insert({kPropertyShiftState, 2});
    device.m_aRecords = {
        Record(*FindPropertyId("PLAY_PAUSE"), 1),
        Record(kPropertyShiftState, 1, 0),
        Record(kPropertyShiftState, 2, 1),
        Record(kPropertyCtrlState, 0, 0),
        // Deck A's shift again, once unreadable and once failing: neither undoes the reading above.
        Record(kPropertyShiftState, 1, 3, false),
        Record(kPropertyShiftState, 1, 2),
    };
    m_state.m_bShiftB = true;
    Build(1); // the editor build reads the device's layers

    EXPECT_TRUE(m_state.m_bShiftA);
    EXPECT_FALSE(m_state.m_bShiftB);
    EXPECT_EQ(m_state.m_nCtrlState, 2);
    EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 9));
    EXPECT_FALSE(Picture().IsHotSpotVisible(ControlKind::Button, 8));
    EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 15));
    EXPECT_EQ(VisiblePots(Picture(), 6), (std::set<int>{3, 4}));
    EXPECT_EQ(Picture().Overlay(Deck::A, 7)->CurrentLook(), 1);

    const auto aShown = pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText,
              "m_pDJApi->GetPropertyValue in GetPropertyValueInStr() return error code: 0x00001234.");
    EXPECT_EQ(aShown[0].strCaption, "Velmaran Sorvantine");
    EXPECT_EQ(aShown[0].icon, platform::MessageBoxIcon::Error);
}
