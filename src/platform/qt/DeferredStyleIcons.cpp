#include "platform/qt/DeferredStyleIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>

#include <memory>
#include <optional>

namespace platform::qt
{

namespace
{

// The icon the style gives, made on first use. Every call goes to it at one device pixel per
// pixel, since the QIcon holding this engine has already scaled the sizes to device pixels.
class CDeferredIcon
{
public:
    CDeferredIcon(QPointer<QStyle> pStyle, QStyle::StandardPixmap nIcon)
        : m_pStyle(std::move(pStyle)), m_nIcon(nIcon)
    {
    }

    const QIcon& Icon()
    {
        if (!m_icon)
        {
            const QStyle* pStyle = m_pStyle ? m_pStyle.data() : QApplication::style();
            m_icon = pStyle->standardIcon(m_nIcon, nullptr, nullptr);
        }
        return *m_icon;
    }

private:
    QPointer<QStyle> m_pStyle;
    QStyle::StandardPixmap m_nIcon;
    std::optional<QIcon> m_icon;
};

class CDeferredIconEngine final : public QIconEngine
{
public:
    explicit CDeferredIconEngine(std::shared_ptr<CDeferredIcon> pIcon) : m_pIcon(std::move(pIcon)) {}

    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal nRatio = pPainter->device()->devicePixelRatio();
        pPainter->drawPixmap(rect, pixmap(rect.size() * nRatio, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return m_pIcon->Icon().pixmap(size, 1.0, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return m_pIcon->Icon().availableSizes(mode, state);
    }

    bool isNull() override { return m_pIcon->Icon().isNull(); }

    QIconEngine* clone() const override { return new CDeferredIconEngine(m_pIcon); }

private:
    std::shared_ptr<CDeferredIcon> m_pIcon;
};

class CDeferredIconStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap nIcon, const QStyleOption* pOption,
                       const QWidget* pWidget) const override
    {
        if (nIcon != SP_ToolBarHorizontalExtensionButton && nIcon != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(nIcon, pOption, pWidget);
        return QIcon(new CDeferredIconEngine(std::make_shared<CDeferredIcon>(baseStyle(), nIcon)));
    }
};

} // namespace

void DeferStyleIconFiles()
{
    // The proxy takes the application's style over; the application owns the proxy.
    QApplication::setStyle(new CDeferredIconStyle(QApplication::style()));
}

} // namespace platform::qt
