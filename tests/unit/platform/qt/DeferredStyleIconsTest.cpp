#include "platform/qt/DeferredStyleIcons.h"

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

// The style the deferring proxy forwards to, which makes the icons at once.
const QStyle& BaseStyle()
{
    const auto* pProxy = qobject_cast<const QProxyStyle*>(QApplication::style());
    return pProxy ? *pProxy->baseStyle() : *QApplication::style();
}

// The icon drawn by QIcon::paint into a transparent image of the size, at the pixel ratio.
QImage Painted(const QIcon& icon, int nSize, qreal nRatio)
{
    QImage image(QSize(nSize, nSize) * nRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(nRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, nSize, nSize));
    return image;
}

bool ImageFormatPluginLoaded()
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("/imageformats/") != std::string::npos;
}

class DeferredStyleIcons : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { platform::qt::DeferStyleIconFiles(); }
};

TEST_F(DeferredStyleIcons, AMenuBarIsMadeWithoutLoadingTheImagePlugins)
{
    // Each test runs in a process of its own; here nothing has read an image before.
    ASSERT_FALSE(ImageFormatPluginLoaded());
    QMenuBar bar;
    for (const char* pszMenu : {"File", "Edit", "View"})
        bar.addMenu(QString::fromLatin1(pszMenu));
    bar.resize(400, 30);
    bar.grab();
    EXPECT_FALSE(ImageFormatPluginLoaded());
}

TEST_F(DeferredStyleIcons, TheExtensionIconsLookAsTheStyleMakesThem)
{
    for (const QStyle::StandardPixmap nIcon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
    {
        SCOPED_TRACE(static_cast<int>(nIcon));
        const QIcon deferred = QApplication::style()->standardIcon(nIcon);
        const QIcon made = BaseStyle().standardIcon(nIcon);
        ASSERT_FALSE(made.isNull());
        EXPECT_FALSE(deferred.isNull());
        EXPECT_EQ(deferred.availableSizes(), made.availableSizes());
        for (const int nSize : {8, 16, 24, 32})
        {
            SCOPED_TRACE(nSize);
            EXPECT_EQ(deferred.actualSize(QSize(nSize, nSize)), made.actualSize(QSize(nSize, nSize)));
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
                EXPECT_EQ(deferred.pixmap(QSize(nSize, nSize), mode).toImage(),
                          made.pixmap(QSize(nSize, nSize), mode).toImage());
            for (const qreal nRatio : {1.0, 1.5, 2.0})
                EXPECT_EQ(Painted(deferred, nSize, nRatio), Painted(made, nSize, nRatio));
        }
    }
}

TEST_F(DeferredStyleIcons, AMenuBarTooNarrowForItsMenusShowsTheIconOnItsExtensionButton)
{
    QMenuBar bar;
    for (int i = 0; i < 8; ++i)
        bar.addMenu(QStringLiteral("Menu %1").arg(i));
    bar.resize(120, 30);
    bar.show();
    QApplication::processEvents();
    auto* pButton = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(pButton, nullptr);
    ASSERT_TRUE(pButton->isVisible());
    const QIcon made = BaseStyle().standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    EXPECT_EQ(pButton->icon().pixmap(pButton->iconSize()).toImage(),
              made.pixmap(pButton->iconSize()).toImage());
    EXPECT_FALSE(pButton->grab().isNull());
}

} // namespace
