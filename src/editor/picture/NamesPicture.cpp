#include "editor/picture/NamesPicture.h"

#include "editor/picture/ImagePixels.h"
#include "platform/qt/Windows1252.h"
#include "res/NamesLayout.h"
#include "widgets/DialogUnits.h"

#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace
{

constexpr const char* kNamesFamily = "Arial";
constexpr int kNamesPoints = 14;
const QColor kNamesColour = QColor::fromRgba(0xFFFF0000);
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip;

// A box around the anchor wide and tall enough for any text, so that nothing is wrapped or
// clipped: the text is centred in it horizontally, from its top.
QRect AnchorBox(const PlacedText& text)
{
    return QRect(text.nX - kNamesPictureWidth, text.nY, 2 * kNamesPictureWidth, kNamesPictureHeight);
}

} // namespace

QFont CNamesPicture::NamesFont()
{
    QFont font(QString::fromLatin1(kNamesFamily));
    // A negative height is the character height in pixels, as the font is asked for on Windows.
    font.setPixelSize(-FontPixelHeight(kNamesPoints));
    font.setWeight(QFont::Normal);
    // Unhinted, so that every system's FreeType draws the exported picture's names alike.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QRect CNamesPicture::TextRect(const PlacedText& text)
{
    return QFontMetrics(NamesFont())
        .boundingRect(AnchorBox(text), kTextFlags, platform::qt::FromWindows1252(text.strText));
}

PicturePixels CNamesPicture::DrawNamesPicture(int nModel, std::span<const PlacedText> aTexts)
{
    if (nModel != 0 && nModel != 1)
        return {};
    QImage drawing(QString::fromLatin1(NamesTemplateResource(nModel)));
    if (drawing.isNull())
        return {};
    drawing.convertTo(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&drawing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(NamesFont());
        painter.setPen(kNamesColour);
        for (const PlacedText& text : aTexts)
            painter.drawText(AnchorBox(text), kTextFlags, platform::qt::FromWindows1252(text.strText));
    }
    // Transparent pixels become white.
    QImage sheet(drawing.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        painter.drawImage(0, 0, drawing);
    }
    return ImagePixels(sheet);
}
