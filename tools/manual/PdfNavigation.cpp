#include "PdfNavigation.h"

#include <QMap>
#include <QRegularExpression>

#include <optional>

namespace
{

// Offsets of the objects, the last definition of each number winning.
QMap<int, qsizetype> ObjectOffsets(const QByteArray& pdf)
{
    QMap<int, qsizetype> offsets;
    static const QRegularExpression kObject(QStringLiteral("(?:^|[\\r\\n])(\\d+) 0 obj\\b"));
    const QString text = QString::fromLatin1(pdf);
    for (auto it = kObject.globalMatch(text); it.hasNext();)
    {
        const QRegularExpressionMatch match = it.next();
        offsets.insert(match.captured(1).toInt(), match.capturedStart(1));
    }
    return offsets;
}

// The dictionary of an object: from its first "<<" to the ">>" that closes it.
std::optional<QByteArray> ObjectDictionary(const QByteArray& pdf, qsizetype nOffset)
{
    const qsizetype nStart = pdf.indexOf("<<", nOffset);
    const qsizetype nEndObj = pdf.indexOf("endobj", nOffset);
    if (nStart < 0 || (nEndObj >= 0 && nStart > nEndObj))
        return std::nullopt;
    int nDepth = 0;
    for (qsizetype i = nStart; i + 1 < pdf.size(); ++i)
    {
        if (pdf[i] == '<' && pdf[i + 1] == '<')
        {
            ++nDepth;
            ++i;
        }
        else if (pdf[i] == '>' && pdf[i + 1] == '>')
        {
            --nDepth;
            ++i;
            if (nDepth == 0)
                return pdf.mid(nStart, i + 1 - nStart);
        }
    }
    return std::nullopt;
}

std::optional<int> Reference(const QByteArray& dictionary, const char* pszKey)
{
    const QRegularExpression pattern(QStringLiteral("/%1\\s+(\\d+)\\s+0\\s+R").arg(QLatin1String(pszKey)));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(dictionary));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

// A text string of the file: UTF-16 with its byte order mark, in hex.
QByteArray TextString(const QString& str)
{
    QByteArray hex = "<FEFF";
    for (const QChar c : str)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + ">";
}

QByteArray Number(double d)
{
    return QByteArray::number(d, 'f', 2);
}

QByteArray Ref(int nObject)
{
    return QByteArray::number(nObject) + " 0 R";
}

// The dictionary with entries put in before its closing ">>".
QByteArray WithEntries(const QByteArray& dictionary, const QByteArray& entries)
{
    return dictionary.left(dictionary.size() - 2) + entries + " >>";
}

} // namespace

QByteArray WithNavigation(const QByteArray& pdf, double dPageHeight, const std::vector<PdfChapter>& aChapters,
                          const std::vector<PdfLink>& aLinks)
{
    const qsizetype nTrailer = pdf.lastIndexOf("trailer");
    const qsizetype nStartXref = pdf.lastIndexOf("startxref");
    if (nTrailer < 0 || nStartXref < nTrailer)
        return {};
    const std::optional<QByteArray> trailer = ObjectDictionary(pdf, nTrailer);
    const QByteArray prevXref = pdf.mid(nStartXref + 9).trimmed().split('\n').value(0).trimmed();
    static const QRegularExpression kSize(QStringLiteral("/Size\\s+(\\d+)"));
    const QRegularExpressionMatch size =
        trailer ? kSize.match(QString::fromLatin1(*trailer)) : QRegularExpressionMatch();
    const std::optional<int> root = trailer ? Reference(*trailer, "Root") : std::nullopt;
    if (!size.hasMatch() || !root || prevXref.isEmpty())
        return {};

    const QMap<int, qsizetype> offsets = ObjectOffsets(pdf);
    const std::optional<QByteArray> catalog =
        offsets.contains(*root) ? ObjectDictionary(pdf, offsets.value(*root)) : std::nullopt;
    const std::optional<int> pagesObject = catalog ? Reference(*catalog, "Pages") : std::nullopt;
    const std::optional<QByteArray> pages = pagesObject && offsets.contains(*pagesObject)
                                                ? ObjectDictionary(pdf, offsets.value(*pagesObject))
                                                : std::nullopt;
    if (!pages || catalog->contains("/Outlines"))
        return {};
    std::vector<int> aPages;
    static const QRegularExpression kKids(QStringLiteral("/Kids\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression kRef(QStringLiteral("(\\d+)\\s+0\\s+R"));
    const QRegularExpressionMatch kids = kKids.match(QString::fromLatin1(*pages));
    for (auto it = kRef.globalMatch(kids.captured(1)); it.hasNext();)
        aPages.push_back(it.next().captured(1).toInt());
    const auto nPageCount = static_cast<int>(aPages.size());
    for (const PdfChapter& chapter : aChapters)
        if (chapter.nPage < 0 || chapter.nPage >= nPageCount)
            return {};
    for (const PdfLink& link : aLinks)
        if (link.nPage < 0 || link.nPage >= nPageCount || link.nChapter < 0 ||
            link.nChapter >= static_cast<int>(aChapters.size()))
            return {};

    auto destination = [&](int nChapter)
    {
        const PdfChapter& chapter = aChapters[static_cast<std::size_t>(nChapter)];
        return "[" + Ref(aPages[static_cast<std::size_t>(chapter.nPage)]) + " /XYZ 0 " +
               Number(dPageHeight - chapter.dTop) + " 0]";
    };

    int nNext = size.captured(1).toInt();
    QMap<int, QByteArray> added; // object number -> dictionary
    // The outline: its root and one item per chapter, in order.
    const int nOutlines = nNext++;
    const int nFirstItem = nNext;
    const auto nChapters = static_cast<int>(aChapters.size());
    nNext += nChapters;
    for (int i = 0; i < nChapters; ++i)
    {
        QByteArray item = "<< /Title " + TextString(aChapters[static_cast<std::size_t>(i)].strTitle) +
                          " /Parent " + Ref(nOutlines) + " /Dest " + destination(i);
        if (i > 0)
            item += " /Prev " + Ref(nFirstItem + i - 1);
        if (i + 1 < nChapters)
            item += " /Next " + Ref(nFirstItem + i + 1);
        added.insert(nFirstItem + i, item + " >>");
    }
    QByteArray outlines = "<< /Type /Outlines /Count " + QByteArray::number(nChapters);
    if (nChapters > 0)
        outlines += " /First " + Ref(nFirstItem) + " /Last " + Ref(nFirstItem + nChapters - 1);
    added.insert(nOutlines, outlines + " >>");
    added.insert(*root, WithEntries(*catalog, " /Outlines " + Ref(nOutlines) + " /PageMode /UseOutlines"));

    // The links, and the pages they are on with them in their annotations.
    QMap<int, QByteArray> pageAnnots;
    for (const PdfLink& link : aLinks)
    {
        const int nAnnot = nNext++;
        const QRectF& rc = link.rcArea;
        added.insert(nAnnot, "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" + Number(rc.left()) +
                                 " " + Number(dPageHeight - rc.bottom()) + " " + Number(rc.right()) + " " +
                                 Number(dPageHeight - rc.top()) + "] /Dest " + destination(link.nChapter) +
                                 " >>");
        pageAnnots[aPages[static_cast<std::size_t>(link.nPage)]] += " " + Ref(nAnnot);
    }
    for (auto it = pageAnnots.begin(); it != pageAnnots.end(); ++it)
    {
        const std::optional<QByteArray> page =
            offsets.contains(it.key()) ? ObjectDictionary(pdf, offsets.value(it.key())) : std::nullopt;
        if (!page)
            return {};
        // Qt gives every page an array object of annotations, often empty; the links join it.
        if (const std::optional<int> annots = Reference(*page, "Annots"))
        {
            const qsizetype nAt = offsets.value(*annots, -1);
            const qsizetype nOpen = nAt < 0 ? -1 : pdf.indexOf('[', nAt);
            const qsizetype nClose = nOpen < 0 ? -1 : pdf.indexOf(']', nOpen);
            const qsizetype nEnd = nAt < 0 ? -1 : pdf.indexOf("endobj", nAt);
            if (nClose < 0 || nClose > nEnd)
                return {};
            added.insert(*annots, pdf.mid(nOpen, nClose - nOpen) + it.value() + " ]");
        }
        else if (!page->contains("/Annots"))
            added.insert(it.key(), WithEntries(*page, " /Annots [" + it.value() + " ]"));
        else
            return {};
    }

    QByteArray result = pdf;
    if (!result.endsWith('\n'))
        result += '\n';
    QMap<int, qsizetype> newOffsets;
    for (auto it = added.begin(); it != added.end(); ++it)
    {
        newOffsets.insert(it.key(), result.size());
        result += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
    }
    const qsizetype nXref = result.size();
    result += "xref\n";
    for (auto it = newOffsets.begin(); it != newOffsets.end(); ++it)
        result += QByteArray::number(it.key()) + " 1\n" +
                  QByteArray::number(it.value()).rightJustified(10, '0') + " 00000 n \n";
    static const QRegularExpression kSizeEntry(QStringLiteral("/Size\\s+\\d+"));
    static const QRegularExpression kPrevEntry(QStringLiteral("/Prev\\s+\\d+"));
    QString trailerText = QString::fromLatin1(*trailer);
    trailerText.replace(kSizeEntry, QStringLiteral("/Size %1").arg(nNext));
    trailerText.remove(kPrevEntry);
    result += "trailer\n" + WithEntries(trailerText.toLatin1(), " /Prev " + prevXref) + "\nstartxref\n" +
              QByteArray::number(nXref) + "\n%%EOF\n";
    return result;
}
