#include "PictureFixture.h"

#include "res/Layout.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace
{

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kLightBlue = 0x2CCFF6;
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kYellow = 0xFFFF00;
constexpr QRgb kRed = 0xFF0000;

QImage Own(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRgb Rgb(const QImage& image, QPoint point)
{
    return image.pixel(point) & 0xFFFFFF;
}

// Pixels that differ between two images of one size, and whether all of them lie inside rect.
struct Difference
{
    int nCount = 0;
    bool bInside = true;
};

Difference Compare(const QImage& before, const QImage& after, const QRect& rect)
{
    Difference difference;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
            {
                ++difference.nCount;
                difference.bInside = difference.bInside && rect.contains(x, y);
            }
    return difference;
}

} // namespace

TEST_F(PictureTest, MarksChooseTheLookOfEachKindOfHotSpot)
{
    Build(0);
    Shot();
    struct Case
    {
        void (CControllerPicture::*pMark)(ControlKind, int);
        ControlKind kind;
        int nNumber;
        int nLook;
    };
    const Case aCases[] = {
        {&CControllerPicture::MarkModified, ControlKind::Pot, 3, 1},
        {&CControllerPicture::MarkSelected, ControlKind::Fader, 6, 2},
        {&CControllerPicture::MarkConflict, ControlKind::Jog, 2, 3},
        {&CControllerPicture::MarkConflictPrompt, ControlKind::Button, 7, 4},
        {&CControllerPicture::MarkNormal, ControlKind::Pot, 3, 0},
        {&CControllerPicture::MarkSelected, ControlKind::Button, 41, 2}, // no dot
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << KindText(c.kind) << " " << c.nNumber << " look " << c.nLook);
        (Picture().*c.pMark)(c.kind, c.nNumber);
        EXPECT_EQ(Picture().CurrentLook(c.kind, c.nNumber), c.nLook);
        // What the client shows at the hot spot is that look's surface.
        CHotSpotButton& button = *Picture().HotSpot(c.kind, c.nNumber);
        const QImage shot = Shot();
        QRect rcCompare = button.geometry();
        if (c.kind == ControlKind::Jog)
            rcCompare.setTop(273); // below the jog caption
        EXPECT_EQ(shot.copy(rcCompare), button.Surface(c.nLook)
                                            .convertToFormat(QImage::Format_RGB32)
                                            .copy(rcCompare.translated(-button.geometry().topLeft())));
    }

    // Names that are no control of the model change nothing.
    const QImage before = Shot();
    Picture().MarkSelected(ControlKind::Button, 0);
    Picture().MarkSelected(ControlKind::Button, 46);
    Picture().MarkSelected(ControlKind::Pot, 11);
    Picture().MarkSelected(ControlKind::Led, 31);
    Picture().MarkSelected(ControlKind::Led, 0);
    EXPECT_EQ(Shot(), before);

    Picture().ResetMarks();
    for (const Case& c : aCases)
        EXPECT_EQ(Picture().CurrentLook(c.kind, c.nNumber), 0);
}

TEST_F(PictureTest, LedDotsAreDrawnInTheLooksColourAtTheOwnersDotShape)
{
    struct Case
    {
        int nModel;
        int nLed;
        int nOwner;
        QRect rcDot;
    };
    const Case aCases[] = {
        {0, 11, 1, QRect(20, 8, 9, 9)},   // shape 0
        {0, 12, 40, QRect(24, 16, 9, 9)}, // shape 1
        {1, 12, 35, QRect(15, 6, 7, 7)},  // shape 2
        {1, 13, 36, QRect(4, 6, 7, 7)},   // shape 3
        {1, 98, 58, QRect(24, 16, 9, 9)}, // shape 1, blinking half
    };
    const std::pair<void (CControllerPicture::*)(ControlKind, int), QRgb> aLooks[] = {
        {&CControllerPicture::MarkModified, kLightBlue}, {&CControllerPicture::MarkSelected, kGreen},
        {&CControllerPicture::MarkConflict, kYellow},    {&CControllerPicture::MarkConflictPrompt, kRed},
        {&CControllerPicture::MarkNormal, kWhite},
    };
    for (const Case& c : aCases)
    {
        Build(c.nModel);
        Shot();
        ASSERT_EQ(m_state.m_aLedButtons[static_cast<std::size_t>(c.nLed - 1)], c.nOwner);
        CHotSpotButton& owner = *Picture().HotSpot(ControlKind::Button, c.nOwner);
        const QPoint centre = c.rcDot.center();
        SCOPED_TRACE(testing::Message() << "model " << c.nModel << " LED " << c.nLed);
        // Built with the plain dot.
        const QImage plain = Own(owner);
        EXPECT_EQ(Rgb(plain, centre), kWhite);
        for (const auto& [pMark, colour] : aLooks)
        {
            (Picture().*pMark)(ControlKind::Led, c.nLed);
            const QImage marked = Own(owner);
            EXPECT_EQ(Rgb(marked, centre), colour);
            EXPECT_TRUE(Compare(plain, marked, c.rcDot).bInside);
            // Only the dot changes, never the owner's look.
            EXPECT_EQ(owner.CurrentLook(), 0);
        }
        Picture().DestroyHotSpots();
    }
}

TEST_F(PictureTest, DotKeepsTheLedsLookWhileItsButtonChangesLook)
{
    Build(0);
    Shot();
    Picture().MarkModified(ControlKind::Led, 11);
    Picture().MarkSelected(ControlKind::Button, 1);
    CHotSpotButton& owner = *Picture().HotSpot(ControlKind::Button, 1);
    EXPECT_EQ(owner.CurrentLook(), 2);
    EXPECT_EQ(Rgb(Own(owner), QPoint(24, 12)), kLightBlue);

    // Reset gives the plain dot back.
    Picture().ResetMarks();
    EXPECT_EQ(Rgb(Own(owner), QPoint(24, 12)), kWhite);
}

TEST_F(PictureTest, LedOfAButtonWithoutDotChangesNothingOnScreen)
{
    Build(1);
    // No LED of the Belvik's table belongs to a button without a dot; this map's first LED does.
    m_state.m_aLedButtons[0] = 25;
    ASSERT_FALSE(Picture().HotSpot(ControlKind::Button, 25)->DotRect());
    // Button 59 has a dot place but no lamp: no dot is drawn on it.
    ASSERT_TRUE(Picture().HotSpot(ControlKind::Button, 59)->DotRect());
    EXPECT_FALSE(Picture().HotSpot(ControlKind::Button, 59)->DotColour());

    const QImage before = Shot();
    Picture().MarkConflict(ControlKind::Led, 1);
    Picture().MarkSelected(ControlKind::Led, 1);
    Picture().MarkConflictPrompt(ControlKind::Led, 1);
    EXPECT_EQ(Shot(), before);
    EXPECT_EQ(Picture().CurrentLook(ControlKind::Button, 25), 0);
}

TEST_F(PictureTest, ClicksOnHotSpotsAndTabsCarryTheirCommandIds)
{
    Build(1);
    Shot();
    QSignalSpy clicks(&Picture(), &CControllerPicture::CommandClicked);
    const std::pair<QWidget*, int> aTargets[] = {
        {Picture().HotSpot(ControlKind::Button, 5), 1304}, {Picture().HotSpot(ControlKind::Button, 63), 1362},
        {Picture().HotSpot(ControlKind::Pot, 17), 1416},   {Picture().HotSpot(ControlKind::Fader, 6), 1435},
        {Picture().HotSpot(ControlKind::Jog, 2), 1451},    {Picture().ViewTab(2), 1453},
    };
    Picture().MarkSelected(ControlKind::Button, 63); // shows the twin
    for (const auto& [pWidget, nId] : aTargets)
    {
        clicks.clear();
        QTest::mouseClick(m_client.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          pWidget->geometry().center());
        ASSERT_EQ(clicks.count(), 1) << nId;
        EXPECT_EQ(clicks.at(0).at(0).toInt(), nId);
    }

    // Overlays and captions take no clicks.
    clicks.clear();
    QTest::mouseClick(m_client.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      Picture().Overlay(Deck::A, 0)->geometry().center());
    QTest::mouseClick(m_client.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      Picture().Caption(ControlKind::Button, 2)->geometry().center());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(PictureTest, ViewTabsShowTheCurrentViewAndHover)
{
    Build(0);
    Shot();
    Picture().ShowViewTab(3);
    EXPECT_EQ(Picture().ViewTab(1)->CurrentLook(), static_cast<int>(TabLook::Normal));
    EXPECT_EQ(Picture().ViewTab(2)->CurrentLook(), static_cast<int>(TabLook::Normal));
    EXPECT_EQ(Picture().ViewTab(3)->CurrentLook(), static_cast<int>(TabLook::Selected));

    QTest::mouseMove(m_client.windowHandle(), Picture().ViewTab(2)->geometry().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Picture().ViewTab(2)->CurrentLook(), static_cast<int>(TabLook::Hover));
    QTest::mouseMove(m_client.windowHandle(), Picture().ViewTab(3)->geometry().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Picture().ViewTab(2)->CurrentLook(), static_cast<int>(TabLook::Normal));
    EXPECT_EQ(Picture().ViewTab(3)->CurrentLook(), static_cast<int>(TabLook::Selected));
}
