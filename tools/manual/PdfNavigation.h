#pragma once

#include <QByteArray>
#include <QRectF>
#include <QString>

#include <vector>

// The navigation a PDF viewer offers beside the pages: an outline (bookmarks) of the chapters
// and links from the contents to them. Qt's PDF writer makes neither, so they are added to the
// written file as an incremental update (new objects and a cross-reference section appended;
// the bytes Qt wrote stay as they are).

struct PdfChapter
{
    QString strTitle;
    int nPage = 0;   // 0-based
    double dTop = 0; // points from the top of the page
};

struct PdfLink
{
    int nPage = 0;    // 0-based page the link is on
    QRectF rcArea;    // points from the top left corner of the page
    int nChapter = 0; // index in the chapters
};

// The file's bytes with the outline of the chapters and the links added, on pages dPageHeight
// points high; empty when the file is not laid out as Qt's PDF writer lays it out (one page
// tree, a cross-reference table) or a page or chapter named does not exist.
QByteArray WithNavigation(const QByteArray& pdf, double dPageHeight, const std::vector<PdfChapter>& aChapters,
                          const std::vector<PdfLink>& aLinks);
