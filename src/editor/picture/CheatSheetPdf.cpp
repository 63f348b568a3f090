#include "editor/picture/CheatSheetPdf.h"

#include "platform/qt/Windows1252.h"

#include <QBuffer>
#include <QColor>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <iterator>

namespace
{

constexpr const char* kSheetFamily = "Arial";
constexpr int kDotsPerInch = 1200;
constexpr double kDotsPerPoint = kDotsPerInch / 72.0;

QColor InkColour(SheetInk eInk)
{
    switch (eInk)
    {
    case SheetInk::Modified:
        return QColor(0x10, 0x5c, 0xc4);
    case SheetInk::Conflict:
        return QColor(0xc8, 0x10, 0x10);
    case SheetInk::Message:
        return QColor(0x50, 0x50, 0x50);
    case SheetInk::Body:
        return QColor(0x9a, 0xa0, 0xa8);
    case SheetInk::Control:
        return QColor(0xa8, 0xae, 0xb6);
    default:
        return QColor(0x10, 0x10, 0x10);
    }
}

QRectF Dots(const SheetRect& rc)
{
    return QRectF(rc.dLeft * kDotsPerPoint, rc.dTop * kDotsPerPoint, rc.dWidth * kDotsPerPoint,
                  rc.dHeight * kDotsPerPoint);
}

// The metrics of a font as the PDF device sets it: a device of the writer's resolution.
QFontMetricsF Metrics(const QFont& font)
{
    static const QImage device = []
    {
        QImage image(1, 1, QImage::Format_RGB32);
        const int nDotsPerMetre = static_cast<int>(kDotsPerInch / 0.0254 + 0.5);
        image.setDotsPerMeterX(nDotsPerMetre);
        image.setDotsPerMeterY(nDotsPerMetre);
        return image;
    }();
    return QFontMetricsF(font, &device);
}

void DrawShape(QPainter& painter, const SheetShape& shape)
{
    const QRectF rc = Dots(shape.rc);
    const QColor colour = InkColour(shape.eInk);
    painter.setPen(QPen(colour, shape.dPen * kDotsPerPoint, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    switch (shape.eKind)
    {
    case SheetShapeKind::RoundRect:
        painter.drawRoundedRect(rc, shape.dRadius * kDotsPerPoint, shape.dRadius * kDotsPerPoint);
        break;
    case SheetShapeKind::Ellipse:
        painter.drawEllipse(rc);
        break;
    case SheetShapeKind::Line:
        painter.drawLine(rc.topLeft(), rc.bottomRight());
        break;
    case SheetShapeKind::Swatch:
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), shape.dPen * kDotsPerPoint));
        painter.setBrush(colour);
        painter.drawRoundedRect(rc, shape.dRadius * kDotsPerPoint, shape.dRadius * kDotsPerPoint);
        break;
    }
}

} // namespace

SheetPaper CCheatSheetPdf::PaperForLocale(const QLocale& locale)
{
    // The Americas' Letter countries and the Philippines; the locale's measures alone would
    // send Canada and Mexico to A4.
    static constexpr QLocale::Country kLetterCountries[] = {
        QLocale::UnitedStates, QLocale::Canada,    QLocale::Mexico,    QLocale::Belize,
        QLocale::Chile,        QLocale::Colombia,  QLocale::CostaRica, QLocale::ElSalvador,
        QLocale::Guatemala,    QLocale::Nicaragua, QLocale::Panama,    QLocale::Philippines,
        QLocale::PuertoRico,   QLocale::Venezuela,
    };
    const bool bLetter = locale.measurementSystem() == QLocale::ImperialUSSystem ||
                         std::find(std::begin(kLetterCountries), std::end(kLetterCountries),
                                   locale.territory()) != std::end(kLetterCountries);
    return bLetter ? SheetPaper::Letter : SheetPaper::A4;
}

SheetPaper CCheatSheetPdf::Paper() const
{
    return PaperForLocale(QLocale::system());
}

QFont CCheatSheetPdf::SheetFont(double dPoints, bool bBold)
{
    QFont font(QString::fromLatin1(kSheetFamily));
    font.setPointSizeF(dPoints);
    font.setWeight(bBold ? QFont::Bold : QFont::Normal);
    // Widths as measured, not as hinted at some screen size.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

double CCheatSheetPdf::TextWidth(const std::string& strText, double dPoints, bool bBold) const
{
    return Metrics(SheetFont(dPoints, bBold)).horizontalAdvance(platform::qt::FromWindows1252(strText)) /
           kDotsPerPoint;
}

double CCheatSheetPdf::LineHeight(double dPoints, bool bBold) const
{
    return Metrics(SheetFont(dPoints, bBold)).height() / kDotsPerPoint;
}

std::vector<std::uint8_t> CCheatSheetPdf::DrawCheatSheet(const CheatSheet& sheet)
{
    QByteArray aBytes;
    {
        QBuffer buffer(&aBytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return {};
        QPdfWriter writer(&buffer);
        writer.setResolution(kDotsPerInch);
        writer.setCreator(QStringLiteral("Sorvantine"));
        writer.setTitle(QStringLiteral("Cheat sheet"));
        const QPageSize pageSize(sheet.ePaper == SheetPaper::Letter ? QPageSize::Letter : QPageSize::A4);
        if (!writer.setPageLayout(QPageLayout(pageSize, QPageLayout::Landscape, QMarginsF(0, 0, 0, 0))))
            return {};
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        painter.setRenderHint(QPainter::Antialiasing);
        for (const SheetShape& shape : sheet.aShapes)
            DrawShape(painter, shape);
        for (const SheetText& text : sheet.aTexts)
        {
            painter.setFont(SheetFont(text.dPoints, text.bBold));
            painter.setPen(InkColour(text.eInk));
            painter.drawText(Dots(text.rc),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                             platform::qt::FromWindows1252(text.strText));
        }
        if (!painter.end())
            return {};
    }
    return std::vector<std::uint8_t>(aBytes.begin(), aBytes.end());
}
