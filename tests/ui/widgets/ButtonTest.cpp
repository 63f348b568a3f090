#include "WidgetsTestSupport.h"

#include "widgets/GdipButton.h"
#include "widgets/PNGResource.h"
#include "widgets/xSkinButton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kGrey(128, 128, 128);
const QColor kMagenta(255, 0, 255);

void SendEnter(QWidget& widget)
{
    QEnterEvent event(QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)), widget.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&widget, &event);
}

void SendLeave(QWidget& widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = (type == QEvent::MouseMove) ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), widget.mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A picture (a sibling below the buttons, as the controller picture is) on a grey window.
struct PictureWindow
{
    QWidget window;
    QLabel* pPicture;

    explicit PictureWindow(const QColor& picture)
    {
        window.resize(120, 80);
        FillBackground(window, kGrey);
        pPicture = new QLabel(&window);
        pPicture->setGeometry(0, 0, 120, 80);
        SetPicture(picture);
    }

    void SetPicture(const QColor& colour)
    {
        QPixmap pixmap(120, 80);
        pixmap.fill(colour);
        pPicture->setPixmap(pixmap);
    }
};

} // namespace

TEST(PngResource, LoadsOnlyResourcesThatExistAndDecode)
{
    struct Case
    {
        int nId;
        const char* pType;
        bool bLoaded;
        QSize size;
    };
    const Case aCases[] = {
        {9001, "PNG", true, QSize(6, 4)},    {9001, "png", true, QSize(6, 4)},
        {9101, "BITMAP", true, QSize(3, 5)}, {9002, "PNG", false, QSize(0, 0)},
        {424242, "PNG", false, QSize(0, 0)}, {9001, "BITMAP", false, QSize(0, 0)},
        {9001, "WAVE", false, QSize(0, 0)},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.nId << " " << c.pType);
        CPNGResource resource;
        resource.Attach(QImage(1, 1, QImage::Format_RGB32)); // a failed load must not keep this
        EXPECT_EQ(resource.Load(c.nId, QString::fromLatin1(c.pType)), c.bLoaded);
        EXPECT_EQ(resource.IsNull(), !c.bLoaded);
        EXPECT_EQ(resource.Image().size(), c.size);
    }
    CPNGResource png;
    ASSERT_TRUE(png.Load(9001));
    EXPECT_EQ(png.Image().pixelColor(0, 0).alpha(), 0); // transparency survives loading
    EXPECT_EQ(png.Image().pixelColor(1, 0), kRed);
}

TEST(GdipButton, SurfacesAreBuiltFromWhatLiesBehindAndLooksSwitch)
{
    PictureWindow picture(kRed);
    CGdipButton button(&picture.window, 1300, QRect(10, 10, 20, 20));
    button.SetImage(0, SquareImage(QSize(20, 20), Qt::transparent, QRect(5, 5, 10, 10), kBlue));
    button.SetImage(1, SquareImage(QSize(20, 20), Qt::transparent, QRect(5, 5, 10, 10), kGreen));
    ShowAndSettle(picture.window);

    ASSERT_TRUE(button.IsRendered());
    EXPECT_EQ(button.CurrentLook(), 0);
    QImage shot = Grab(picture.window);
    EXPECT_EQ(shot.pixelColor(11, 11), kRed); // the picture where the image is transparent
    EXPECT_EQ(shot.pixelColor(20, 20), kBlue);
    EXPECT_EQ(button.Surface(0).pixelColor(1, 1), kRed);

    button.SetCurrentLook(1);
    QCoreApplication::processEvents();
    shot = Grab(picture.window);
    EXPECT_EQ(shot.pixelColor(20, 20), kGreen);
    EXPECT_EQ(shot.pixelColor(11, 11), kRed);

    // The surfaces keep the picture they were built from until the flag is cleared.
    picture.SetPicture(kYellow);
    QCoreApplication::processEvents();
    EXPECT_EQ(Grab(picture.window).pixelColor(11, 11), kRed);
    button.ClearRendered();
    QCoreApplication::processEvents();
    shot = Grab(picture.window);
    EXPECT_EQ(shot.pixelColor(11, 11), kYellow);
    EXPECT_EQ(shot.pixelColor(20, 20), kGreen);
}

TEST(GdipButton, CaptionIsDrawnPerLookInItsColourAndCentredAsABlock)
{
    QWidget window;
    window.resize(200, 200);
    FillBackground(window, kGrey);
    CGdipButton button(&window, 1452, QRect(0, 0, 60, 100));
    QFont font = button.font();
    font.setPixelSize(12);
    button.setFont(font);
    button.SetImage(0, SquareImage(QSize(60, 100), kBlue, QRect(), kBlue));
    button.SetImage(1, SquareImage(QSize(60, 100), kBlue, QRect(), kBlue));
    button.SetCaptionColour(0, kYellow);
    button.SetCaptionColour(1, kGreen);

    for (const QString& strCaption : {QStringLiteral("HH"), QStringLiteral("HH\nHH\nHH")})
    {
        SCOPED_TRACE(strCaption.toStdString());
        button.setText(strCaption);
        button.Render();
        const QImage& look0 = button.Surface(0);
        const QImage& look1 = button.Surface(1);
        EXPECT_GT(CountColour(look0, look0.rect(), kYellow, 40), 0);
        EXPECT_EQ(CountColour(look0, look0.rect(), kGreen, 40), 0);
        EXPECT_GT(CountColour(look1, look1.rect(), kGreen, 40), 0);

        // The rows that hold letters sit around the middle of the button.
        int nTop = -1, nBottom = -1;
        for (int y = 0; y < look0.height(); ++y)
            if (CountColour(look0, QRect(0, y, look0.width(), 1), kBlue, 60) < look0.width())
            {
                if (nTop < 0)
                    nTop = y;
                nBottom = y;
            }
        ASSERT_GE(nTop, 0);
        EXPECT_NEAR((nTop + nBottom) / 2.0, 50.0, 4.0);
    }
}

TEST(GdipButton, RadioTickClearsTheRestOfItsGroupOnly)
{
    QWidget window;
    window.resize(200, 50);
    std::vector<CGdipButton*> aRadios;
    for (int i = 0; i < 3; ++i)
        aRadios.push_back(new CGdipButton(&window, 1452 + i, QRect(i * 30, 0, 20, 20), Qt::AlignHCenter,
                                          CheckStyle::Radio));
    auto* pOtherGroup =
        new CGdipButton(&window, 1460, QRect(100, 0, 20, 20), Qt::AlignHCenter, CheckStyle::Radio);
    pOtherGroup->SetRadioGroup(1);
    auto* pCheckBox =
        new CGdipButton(&window, 1461, QRect(130, 0, 20, 20), Qt::AlignHCenter, CheckStyle::CheckBox);
    auto* pPlain = new CGdipButton(&window, 1462, QRect(160, 0, 20, 20));
    ShowAndSettle(window);

    pOtherGroup->setChecked(true);
    pCheckBox->setChecked(true);
    QTest::mouseClick(aRadios[1], Qt::LeftButton);
    QTest::mouseClick(aRadios[0], Qt::LeftButton);
    EXPECT_TRUE(aRadios[0]->isChecked());
    EXPECT_FALSE(aRadios[1]->isChecked());
    EXPECT_FALSE(aRadios[2]->isChecked());

    QTest::mouseClick(aRadios[0], Qt::LeftButton); // a ticked radio stays ticked
    EXPECT_TRUE(aRadios[0]->isChecked());

    aRadios[2]->setFocus();
    QTest::keyClick(aRadios[2], Qt::Key_Space);
    EXPECT_TRUE(aRadios[2]->isChecked());
    EXPECT_FALSE(aRadios[0]->isChecked());
    EXPECT_TRUE(pOtherGroup->isChecked());
    EXPECT_TRUE(pCheckBox->isChecked());

    QTest::mouseClick(pCheckBox, Qt::LeftButton);
    EXPECT_FALSE(pCheckBox->isChecked());
    pPlain->setChecked(true);
    QTest::mouseClick(pPlain, Qt::LeftButton);
    EXPECT_FALSE(pPlain->isChecked());
}

TEST(GdipButton, DoubleClickCountsAsClickAndPressFollowsThePointer)
{
    QWidget window;
    window.resize(100, 100);
    CGdipButton button(&window, 1305, QRect(10, 10, 30, 30));
    ShowAndSettle(window);
    QSignalSpy clicks(&button, &CGdipButton::CommandClicked);

    // The system reports the second press of a double click as a double click alone.
    SendMouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    SendMouse(button, QEvent::MouseButtonDblClick, QPoint(5, 5), Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 1305);

    // Qt's windowing systems send a press and then a double click for the second press.
    clicks.clear();
    for (const QEvent::Type type :
         {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
          QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease})
        SendMouse(button, type, QPoint(5, 5),
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton));
    EXPECT_EQ(clicks.count(), 2);

    SendEnter(button);
    EXPECT_TRUE(button.IsHovering());
    clicks.clear();
    SendMouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_FALSE(button.IsHovering());
    SendMouse(button, QEvent::MouseMove, QPoint(60, 5), Qt::LeftButton);
    EXPECT_FALSE(button.IsPressed());
    SendMouse(button, QEvent::MouseMove, QPoint(6, 6), Qt::LeftButton);
    EXPECT_TRUE(button.IsPressed());
    SendMouse(button, QEvent::MouseMove, QPoint(60, 5), Qt::LeftButton);
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(60, 5), Qt::NoButton);
    EXPECT_EQ(clicks.count(), 0); // released outside: no click
    SendLeave(button);
    EXPECT_FALSE(button.IsHovering());
    EXPECT_FALSE(button.IsPressed());
}

TEST(CxSkinButton, HoverFadesInToFullAndBackOut)
{
    QWidget window;
    window.resize(100, 60);
    FillBackground(window, kGrey);
    CxSkinButton button(&window, 1174, QString());
    button.setGeometry(10, 10, 40, 20);
    const QImage normal = SquareImage(QSize(40, 20), kBlue, QRect(), kBlue);
    const QImage hover = SquareImage(QSize(40, 20), kRed, QRect(), kRed);
    button.SetSkin(normal, normal, hover, normal);
    ShowAndSettle(window);
    EXPECT_EQ(button.RenderFace().pixelColor(20, 10), kBlue);

    // Samples of the face while the level moves, the level in between rising or falling only.
    const auto runFade = [&](int nTarget, std::vector<int>& aLevels, std::vector<QColor>& aColours)
    {
        return WaitUntil(
            [&]
            {
                const int nLevel = button.HoverLevel();
                if (aLevels.empty() || aLevels.back() != nLevel)
                {
                    aLevels.push_back(nLevel);
                    aColours.push_back(Grab(button).pixelColor(20, 10));
                }
                return nLevel == nTarget && !button.IsFadingIn() && !button.IsFadingOut();
            });
    };

    SendEnter(button);
    std::vector<int> aLevels;
    std::vector<QColor> aColours;
    ASSERT_TRUE(runFade(100, aLevels, aColours));
    EXPECT_TRUE(std::is_sorted(aLevels.begin(), aLevels.end()));
    for (std::size_t i = 0; i + 1 < aLevels.size(); ++i)
        if (aLevels[i] > 0 && aLevels[i] < 100)
        {
            EXPECT_GT(aColours[i].red(), 0);
            EXPECT_GT(aColours[i].blue(), 0);
        }
    const QColor full = button.RenderFace().pixelColor(20, 10);
    EXPECT_GE(full.red(), 253); // alpha 254 of 255
    EXPECT_LE(full.blue(), 2);
    EXPECT_GT(std::count_if(aLevels.begin(), aLevels.end(), [](int n) { return n > 0 && n < 100; }), 0);

    SendLeave(button);
    EXPECT_TRUE(button.IsFadingOut());
    aLevels.clear();
    aColours.clear();
    ASSERT_TRUE(runFade(0, aLevels, aColours));
    EXPECT_TRUE(std::is_sorted(aLevels.rbegin(), aLevels.rend()));
    EXPECT_EQ(button.RenderFace().pixelColor(20, 10), kBlue);
    EXPECT_EQ(Grab(button).pixelColor(20, 10), kBlue);

    // Painting again and again reuses one scratch surface for the parent's pixels.
    EXPECT_EQ(button.ScratchSurfaceCount(), 1u);

    // A release over the button fades the hover out again.
    SendEnter(button);
    ASSERT_TRUE(WaitUntil([&] { return button.HoverLevel() == 100; }));
    QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(button.IsFadingOut());
}

TEST(CxSkinButton, FaceFollowsStateOverTheParentsPixels)
{
    QWidget window;
    window.resize(100, 60);
    FillBackground(window, kGrey);
    auto* pPicture = new QLabel(&window);
    pPicture->setGeometry(0, 0, 100, 60);
    QPixmap red(100, 60);
    red.fill(kRed);
    pPicture->setPixmap(red);
    CxSkinButton button(&window, 1175, QString(), Qt::AlignHCenter, CheckStyle::CheckBox);
    button.setGeometry(10, 10, 40, 20);
    const QRect square(10, 5, 20, 10);
    button.SetSkin(SquareImage(QSize(40, 20), kMagenta, square, kBlue),
                   SquareImage(QSize(40, 20), kMagenta, square, kGreen),
                   SquareImage(QSize(40, 20), kMagenta, square, kYellow),
                   SquareImage(QSize(40, 20), kMagenta, square, kGrey));
    ShowAndSettle(window);
    // On the window's surface the picture is already under the button: no copy of it is made.
    EXPECT_EQ(button.ScratchSurfaceCount(), 0u);

    struct Case
    {
        const char* pName;
        std::function<void()> setUp;
        QColor face;
    };
    const Case aCases[] = {
        {"normal", [] {}, kBlue},
        {"pressed", [&] { button.setDown(true); }, kGreen},
        {"ticked", [&] { button.setDown(false), button.setChecked(true); }, kGreen},
        {"disabled", [&] { button.setEnabled(false); }, kGrey},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        c.setUp();
        QCoreApplication::processEvents();
        // Rendered on its own, and as the window's surface shows it after a repaint.
        for (const QImage& shot : {Grab(window), GrabScreen(window)})
        {
            EXPECT_EQ(shot.pixelColor(30, 20), c.face);
            EXPECT_EQ(shot.pixelColor(12, 12), kRed); // the transparent colour shows the picture
        }
    }
}
