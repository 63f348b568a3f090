#pragma once

#include <QImage>
#include <QMap>
#include <QString>

// Lays out the manual's Markdown, with its images named as the Markdown names them, and prints
// it to strPdfPath on A4 pages with page numbers: each chapter ("# " heading) after the first
// starts a page, the contents list at the start gets the chapters' page numbers, images are
// scaled to the text width, figures and their captions are centred. The file has an outline of
// the chapters, and each contents entry links to its chapter.
// The file is written whole or not at all; false when it cannot be written.
bool WriteManualPdf(const QString& strMarkdown, const QMap<QString, QImage>& images,
                    const QString& strPdfPath);
