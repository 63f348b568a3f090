#include "ManualPdf.h"
#include "PdfNavigation.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

constexpr const char* kTitle = "Sorvantine User Manual";
constexpr const char* kFontFamily = "Liberation Sans";
constexpr int kFontPoints = 10;
constexpr int kResolution = 300;
constexpr double kDocumentDpi = 96.0;
constexpr QMarginsF kPageMargins(20, 18, 20, 15);
constexpr double kFooterMillimetres = 10;
constexpr double kMillimetresPerInch = 25.4;
// Where the page numbers of the contents end, as a share of the text width.
constexpr double kContentsTabShare = 0.8;
// In the document's own pixels (kDocumentDpi): 150 mm, inside the 170 mm of text width that
// the page margins leave.
constexpr double kMaxImageWidth = 567.0;
constexpr double kTableBorder = 0.5;
constexpr double kTableCellPadding = 3.0;
constexpr double kTableMargin = 6.0;
constexpr QRgb kTableBorderColour = 0xFF808080;

struct ImageAt
{
    int nPosition;
    QTextImageFormat format;
};

void ScaleImages(QTextDocument& doc, const QMap<QString, QImage>& images)
{
    std::vector<ImageAt> aImages;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                aImages.push_back({it.fragment().position(), it.fragment().charFormat().toImageFormat()});
    for (ImageAt& image : aImages)
    {
        const QImage picture = images.value(image.format.name());
        if (picture.isNull())
            continue;
        const double dScale = std::min(1.0, kMaxImageWidth / picture.width());
        image.format.setWidth(picture.width() * dScale);
        image.format.setHeight(picture.height() * dScale);
        QTextCursor cursor(&doc);
        cursor.setPosition(image.nPosition);
        cursor.setPosition(image.nPosition + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(image.format);
        // The figure and the caption that follows it are centred.
        QTextBlockFormat centred = cursor.blockFormat();
        centred.setAlignment(Qt::AlignHCenter);
        cursor.setBlockFormat(centred);
        if (cursor.movePosition(QTextCursor::NextBlock))
        {
            centred = cursor.blockFormat();
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
        }
    }
}

void BreakBeforeChapters(QTextDocument& doc)
{
    bool bFirst = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    {
        QTextBlockFormat format = block.blockFormat();
        if (format.headingLevel() != 1)
            continue;
        if (!bFirst)
        {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(block).setBlockFormat(format);
        }
        bFirst = false;
    }
}

void FrameTables(QTextDocument& doc)
{
    std::vector<QTextTable*> aTables;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    {
        QTextTable* pTable = QTextCursor(block).currentTable();
        if (pTable != nullptr && std::find(aTables.begin(), aTables.end(), pTable) == aTables.end())
            aTables.push_back(pTable);
    }
    for (QTextTable* pTable : aTables)
    {
        QTextTableFormat format = pTable->format();
        format.setBorder(kTableBorder);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor::fromRgb(kTableBorderColour));
        format.setBorderCollapse(true);
        format.setCellPadding(kTableCellPadding);
        format.setCellSpacing(0);
        format.setTopMargin(kTableMargin);
        format.setBottomMargin(kTableMargin);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        pTable->setFormat(format);
        // Collapsed borders are the cells' own.
        for (int nRow = 0; nRow < pTable->rows(); ++nRow)
            for (int nColumn = 0; nColumn < pTable->columns(); ++nColumn)
            {
                QTextTableCell cell = pTable->cellAt(nRow, nColumn);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setBorder(kTableBorder);
                cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
                cellFormat.setBorderBrush(QColor::fromRgb(kTableBorderColour));
                cell.setFormat(cellFormat);
            }
    }
}

bool IsChapter(const QTextBlock& block)
{
    return block.blockFormat().headingLevel() == 1;
}

// The page of every chapter of a paginated document, by its title.
QMap<QString, int> ChapterPages(const QTextDocument& doc, double dPageHeight)
{
    QMap<QString, int> pages;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (IsChapter(block))
        {
            const double dTop = doc.documentLayout()->blockBoundingRect(block).top();
            pages.insert(block.text(), static_cast<int>(dTop / dPageHeight) + 1);
        }
    return pages;
}

// The entries of the contents list: the list entries between the title and the first chapter
// whose text is a chapter's title (up to a tab, once numbered).
std::vector<QTextBlock> ContentsEntries(const QTextDocument& doc, const QMap<QString, int>& pages)
{
    int nChapters = 0;
    std::vector<QTextBlock> aEntries;
    for (QTextBlock block = doc.begin(); block.isValid() && nChapters < 2; block = block.next())
    {
        if (IsChapter(block))
            ++nChapters;
        else if (nChapters == 1 && block.textList() != nullptr &&
                 pages.contains(block.text().section(QLatin1Char('\t'), 0, 0)))
            aEntries.push_back(block);
    }
    return aEntries;
}

// The contents entries get their chapter's page, at a right tab at the end of the line.
void NumberContents(QTextDocument& doc, const QMap<QString, int>& pages, double dTabPosition)
{
    for (const QTextBlock& block : ContentsEntries(doc, pages))
    {
        const int nPage = pages.value(block.text());
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setTabPositions({QTextOption::Tab(dTabPosition, QTextOption::RightTab)});
        cursor.setBlockFormat(format);
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("\t") + QString::number(nPage));
    }
}

// Where the chapters and the contents entries are on the pages, in points from each page's top
// left corner: the outline and the links of the file. rcText is the text area of a page in
// points, dPixelsPerPoint the writer's pixels per point, dPageHeight a page's text height in
// the writer's pixels.
void FindNavigation(const QTextDocument& doc, const QRectF& rcText, double dPixelsPerPoint,
                    double dPageHeight, std::vector<PdfChapter>& aChapters, std::vector<PdfLink>& aLinks)
{
    auto place = [&](const QRectF& rcLayout, int& nPage)
    {
        nPage = static_cast<int>(rcLayout.top() / dPageHeight);
        const QRectF rcOnPage = rcLayout.translated(0, -nPage * dPageHeight);
        return QRectF(rcText.left() + rcOnPage.left() / dPixelsPerPoint,
                      rcText.top() + rcOnPage.top() / dPixelsPerPoint, rcOnPage.width() / dPixelsPerPoint,
                      rcOnPage.height() / dPixelsPerPoint);
    };
    QMap<QString, int> chapterIndex;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        if (IsChapter(block))
        {
            PdfChapter chapter;
            chapter.strTitle = block.text();
            chapter.dTop = place(doc.documentLayout()->blockBoundingRect(block), chapter.nPage).top();
            chapterIndex.insert(chapter.strTitle, static_cast<int>(aChapters.size()));
            aChapters.push_back(chapter);
        }
    for (const QTextBlock& block : ContentsEntries(doc, chapterIndex))
    {
        PdfLink link;
        link.rcArea = place(doc.documentLayout()->blockBoundingRect(block), link.nPage);
        link.nChapter = chapterIndex.value(block.text().section(QLatin1Char('\t'), 0, 0));
        aLinks.push_back(link);
    }
}

// The document laid out for the writer (its fonts and image sizes at its resolution) on pages
// of the given size, with the contents numbered from pages.
std::unique_ptr<QTextDocument> LayOut(const QString& strMarkdown, const QMap<QString, QImage>& images,
                                      const QMap<QString, int>& pages, QPdfWriter& writer, const QSizeF& page)
{
    auto pDoc = std::make_unique<QTextDocument>();
    QTextDocument& doc = *pDoc;
    doc.setDefaultFont(QFont(QString::fromLatin1(kFontFamily), kFontPoints));
    doc.setMetaInformation(QTextDocument::DocumentTitle, QString::fromLatin1(kTitle));
    doc.setMarkdown(strMarkdown, QTextDocument::MarkdownDialectGitHub);
    // After the text: setting it empties the document's resources.
    for (auto it = images.begin(); it != images.end(); ++it)
        doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    ScaleImages(doc, images);
    BreakBeforeChapters(doc);
    FrameTables(doc);
    // Tab positions are in the document's own pixels, not the writer's.
    NumberContents(doc, pages, page.width() * kContentsTabShare * kDocumentDpi / kResolution);
    // Every change comes before the layout: a change to a laid-out document is laid out again
    // only in part until an event loop finishes it.
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setPageSize(page);
    return pDoc;
}

} // namespace

bool WriteManualPdf(const QString& strMarkdown, const QMap<QString, QImage>& images,
                    const QString& strPdfPath)
{
    // Written beside the target and renamed, so that a failed run leaves no half file that the
    // build would take as up to date.
    const QString strPartial = strPdfPath + QStringLiteral(".partial");
    std::vector<PdfChapter> aChapters;
    std::vector<PdfLink> aLinks;
    double dPageHeightPoints = 0;
    {
        QPdfWriter writer(strPartial);
        writer.setTitle(QString::fromLatin1(kTitle));
        writer.setCreator(QStringLiteral("Sorvantine"));
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(kPageMargins, QPageLayout::Millimeter);
        QPainter painter(&writer);
        if (!painter.isActive())
            return false;
        const double dFooter = kFooterMillimetres * kResolution / kMillimetresPerInch;
        const QSizeF page(writer.width(), writer.height() - dFooter);
        // The first layout finds the chapters' pages for the contents. Chapters start on pages
        // of their own and the numbers add no line to the contents, so the second layout keeps
        // every chapter where the first put it.
        const auto pFirst = LayOut(strMarkdown, images, {}, writer, page);
        const auto pDoc = LayOut(strMarkdown, images, ChapterPages(*pFirst, page.height()), writer, page);
        const QPageLayout pageLayout = writer.pageLayout();
        dPageHeightPoints = pageLayout.fullRectPoints().height();
        FindNavigation(*pDoc, pageLayout.paintRectPoints(), kResolution / 72.0, page.height(), aChapters,
                       aLinks);
        // Each page is the part of the layout below the previous one, with its number at the foot.
        const QFont footerFont(QString::fromLatin1(kFontFamily), kFontPoints - 1);
        const int nPages = pDoc->pageCount();
        for (int nPage = 0; nPage < nPages; ++nPage)
        {
            if (nPage > 0)
                writer.newPage();
            const QRectF rcPage(0, nPage * page.height(), page.width(), page.height());
            painter.save();
            painter.translate(0, -rcPage.top());
            painter.setClipRect(rcPage);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = rcPage;
            pDoc->documentLayout()->draw(&painter, context);
            painter.restore();
            painter.setFont(footerFont);
            const QRectF rcFooter(0, page.height(), page.width(), dFooter);
            painter.drawText(rcFooter, Qt::AlignLeft | Qt::AlignBottom, QString::fromLatin1(kTitle));
            painter.drawText(rcFooter, Qt::AlignRight | Qt::AlignBottom, QString::number(nPage + 1));
        }
    }
    QFile partial(strPartial);
    if (!partial.open(QIODevice::ReadOnly))
        return false;
    const QByteArray navigated = WithNavigation(partial.readAll(), dPageHeightPoints, aChapters, aLinks);
    partial.close();
    if (navigated.isEmpty() || !partial.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        partial.write(navigated) != navigated.size() || !partial.flush())
        return false;
    partial.close();
    QFile::remove(strPdfPath);
    return partial.rename(strPdfPath);
}
