#include "WidgetsTestSupport.h"

#include "widgets/Label.h"
#include "widgets/LinkOpen.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

const QColor kGreen(0, 160, 0);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);

// Receives the URLs the desktop would have opened.
class CUrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> m_aUrls;

public slots:
    void Open(const QUrl& url) { m_aUrls.push_back(url); }
};

class UrlHandlers
{
public:
    explicit UrlHandlers(CUrlRecorder& recorder)
    {
        for (const char* pScheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(pScheme), &recorder, "Open");
    }
    ~UrlHandlers()
    {
        for (const char* pScheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(pScheme));
    }

private:
    static constexpr const char* kSchemes[] = {"http", "https", "mailto", "file", "ftp", "javascript"};
};

// A window showing a green picture, as the property panel's background.
struct PanelWindow
{
    QWidget window;

    PanelWindow()
    {
        window.resize(200, 60);
        auto* pPicture = new QLabel(&window);
        pPicture->setGeometry(0, 0, 200, 60);
        QPixmap pixmap(200, 60);
        pixmap.fill(kGreen);
        pPicture->setPixmap(pixmap);
    }
};

// Counts the paint events a widget receives.
class CPaintCounter final : public QObject
{
public:
    explicit CPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int m_nPaints = 0;

    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_nPaints;
        return false;
    }
};

} // namespace

TEST(Label, TheSameTextAgainPaintsNeitherTheLabelNorThePictureBeneathIt)
{
    PanelWindow panel;
    auto* pPicture = panel.window.findChild<QLabel*>();
    ASSERT_NE(pPicture, nullptr);
    CLabel label(&panel.window, 3000, QString(), CLabel::TextStyle::Left);
    label.setGeometry(10, 10, 180, 40);
    label.SetTransparent(true).SetTextColour(kBlack).SetText(QStringLiteral("Your Settings"));
    ShowAndSettle(panel.window);
    const QImage before = Grab(panel.window);

    CPaintCounter labelPaints(label);
    CPaintCounter picturePaints(*pPicture);
    label.SetText(QStringLiteral("Your Settings"));
    QCoreApplication::processEvents();
    EXPECT_EQ(labelPaints.m_nPaints, 0);
    EXPECT_EQ(picturePaints.m_nPaints, 0);

    // A new text is drawn, with the picture around its letters; the old text back again too.
    label.SetText(QStringLiteral("Your Settings (unknown)"));
    QCoreApplication::processEvents();
    EXPECT_GT(labelPaints.m_nPaints, 0);
    EXPECT_GT(picturePaints.m_nPaints, 0);
    EXPECT_NE(Grab(panel.window), before);
    label.SetText(QStringLiteral("Your Settings"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Grab(panel.window), before);
}

TEST(Label, TransparentLabelShowsThePictureAroundItsLettersAndNoOldLetters)
{
    PanelWindow panel;
    CLabel label(&panel.window, 3000, QString(), CLabel::TextStyle::Left);
    label.setGeometry(10, 10, 180, 40);
    label.SetTransparent(true).SetTextColour(kBlack).SetFontSize(20).SetFontBold(true).SetText(
        QStringLiteral("WWWWWW"));
    ShowAndSettle(panel.window);

    const QRect rectLabel(10, 10, 180, 40);
    QImage shot = Grab(panel.window);
    const int nLetterPixels = CountColour(shot, rectLabel, kBlack, 30);
    EXPECT_GT(nLetterPixels, 50);
    EXPECT_GT(CountColour(shot, rectLabel, kGreen, 0), rectLabel.width() * rectLabel.height() / 3);

    label.SetText(QStringLiteral("i"));
    QCoreApplication::processEvents();
    shot = Grab(panel.window);
    EXPECT_GT(CountColour(shot, rectLabel, kBlack, 30), 0);
    EXPECT_LT(CountColour(shot, rectLabel, kBlack, 30), nLetterPixels / 4);
    // Right of the "i" nothing but the picture remains.
    EXPECT_EQ(CountColour(shot, QRect(30, 10, 160, 40), kGreen, 0), 160 * 40);

    // An opaque label paints its own background instead.
    label.SetTransparent(false).SetBackground(kBlue);
    QCoreApplication::processEvents();
    shot = Grab(panel.window);
    EXPECT_EQ(shot.pixelColor(180, 45), kBlue);
}

TEST(Label, TextFlashWithCountTwoHidesAndShowsTwiceThenStopsOnTheStoredText)
{
    PanelWindow panel;
    CLabel label(&panel.window, 1184);
    label.setGeometry(10, 10, 180, 40);
    label.SetTransparent(true).SetTextColour(kBlack).SetFontSize(20).SetText(QStringLiteral("NOTE"));
    ShowAndSettle(panel.window);
    const QRect rectLabel(10, 10, 180, 40);

    // A long period: the test drives the ticks itself.
    label.FlashText(true, 60000, 2);
    const QString aExpected[] = {QString(), QStringLiteral("NOTE"), QString(), QStringLiteral("NOTE")};
    for (int nTick = 0; nTick < 4; ++nTick)
    {
        SCOPED_TRACE(nTick + 1);
        label.OnFlashTimer();
        QCoreApplication::processEvents();
        EXPECT_EQ(label.Flashing(), CLabel::FlashMode::Text);
        EXPECT_EQ(label.text(), aExpected[nTick]);
        const int nLetters = CountColour(Grab(panel.window), rectLabel, kBlack, 30);
        if (aExpected[nTick].isEmpty())
            EXPECT_EQ(nLetters, 0);
        else
            EXPECT_GT(nLetters, 0);
    }
    label.OnFlashTimer();
    EXPECT_EQ(label.Flashing(), CLabel::FlashMode::None);
    EXPECT_EQ(label.text(), QStringLiteral("NOTE"));
    label.OnFlashTimer(); // a late tick changes nothing
    EXPECT_EQ(label.text(), QStringLiteral("NOTE"));

    // Starting a new flash while hidden restores the stored text first; text set while flashing
    // becomes the stored text.
    label.FlashText(true, 60000, -1);
    label.OnFlashTimer();
    EXPECT_TRUE(label.text().isEmpty());
    label.SetText(QStringLiteral("NEW"));
    label.OnFlashTimer();
    EXPECT_EQ(label.text(), QStringLiteral("NEW"));
    label.OnFlashTimer();
    label.FlashText(false);
    EXPECT_EQ(label.text(), QStringLiteral("NEW"));
}

TEST(Label, FontOperationsChainAndUseScreenPointHeights)
{
    QWidget window;
    CLabel label(&window);
    CLabel& chained = label.SetFontName(QStringLiteral("Verdana")).SetFontSize(6).SetFontBold(true);
    EXPECT_EQ(&chained, &label);
    EXPECT_EQ(label.Description().nHeight, -8);
    EXPECT_EQ(label.font().pixelSize(), 8);
    EXPECT_EQ(label.font().weight(), QFont::Bold);
    EXPECT_EQ(label.font().family(), QStringLiteral("Verdana"));
    label.SetFontSize(10).SetFontBold(false).SetFontItalic(true);
    EXPECT_EQ(label.Description().nHeight, -13);
    EXPECT_EQ(label.font().weight(), QFont::Normal);
    EXPECT_TRUE(label.font().italic());
    EXPECT_EQ(label.font().family(), QStringLiteral("Verdana"));
}

TEST(Label, ClickOpensOnlyWebAndMailTargetsOrNotifiesTheParent)
{
    CUrlRecorder recorder;
    const UrlHandlers handlers(recorder);
    QWidget window;
    window.resize(200, 40);
    CLabel label(&window, 1456, QStringLiteral("www.example.com"));
    label.setGeometry(0, 0, 200, 40);
    ShowAndSettle(window);

    label.SetLink(true, false).SetLinkTarget(QStringLiteral("file:///etc/passwd"));
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_TRUE(recorder.m_aUrls.isEmpty());

    label.SetLinkTarget(QString()); // the label's text is the target
    QTest::mouseClick(&label, Qt::LeftButton);
    label.SetLinkTarget(QStringLiteral("https://example.com/manual"));
    QTest::mouseClick(&label, Qt::LeftButton);
    label.SetText(QStringLiteral("someone@example.com")).SetMailLink(true, false);
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(recorder.m_aUrls.size(), 3);
    EXPECT_EQ(recorder.m_aUrls[0], QUrl(QStringLiteral("http://www.example.com")));
    EXPECT_EQ(recorder.m_aUrls[1], QUrl(QStringLiteral("https://example.com/manual")));
    EXPECT_EQ(recorder.m_aUrls[2], QUrl(QStringLiteral("mailto:someone@example.com")));

    QSignalSpy notifications(&label, &CLabel::Notification);
    label.SetLink(true, true);
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(notifications.count(), 1);
    EXPECT_EQ(notifications.at(0).at(0).toInt(), 0x8200);
    EXPECT_EQ(notifications.at(0).at(1).toInt(), 1456);
    EXPECT_EQ(recorder.m_aUrls.size(), 3);
}

TEST(LinkOpen, RefusesEverythingButWebAndMailAddresses)
{
    CUrlRecorder recorder;
    const UrlHandlers handlers(recorder);
    const char* aRefused[] = {"file:///etc/passwd",
                              "/usr/bin/xterm",
                              "C:\\Windows\\notepad.exe",
                              "C:/Windows/notepad.exe",
                              "javascript:alert(1)",
                              "ftp://example.com/x",
                              "",
                              "   ",
                              "..\\x.exe",
                              "http://",
                              "mailto:"};
    for (const char* pTarget : aRefused)
    {
        SCOPED_TRACE(pTarget);
        EXPECT_FALSE(OpenLink(QString::fromLatin1(pTarget)));
    }
    EXPECT_TRUE(recorder.m_aUrls.isEmpty());
    EXPECT_TRUE(OpenLink(QStringLiteral("HTTPS://Example.com")));
    EXPECT_EQ(recorder.m_aUrls.size(), 1);
}

#include "LabelTest.moc"
