#pragma once

#include "res/Layout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <vector>

// Drawing helpers shared by the renderer's image families.

// Collects the written files for the resource list.
class COutput
{
public:
    explicit COutput(QString strDir);

    // Writes the image under strRelPath (e.g. "png/600.png"); a listed image is also stored in
    // the program's form (StoredImageBytes) and listed for the .qrc under its kind and number
    // ("png/600").
    void Save(const QImage& image, const QString& strRelPath, bool bListed = true);
    // Writes the image under strRelPath and lists that file itself, encoded as its name says, as the
    // resource strRelPath: for large images that are seldom shown.
    void SaveEncoded(const QImage& image, const QString& strRelPath);
    // Writes the .qrc of the listed images the program reads before its main window's first paint
    // (bStart), or of all the others.
    bool WriteQrc(const QString& strName, bool bStart) const;
    bool Failed() const { return m_bFailed; }

private:
    struct ListedImage
    {
        QString strResource; // the name in the resources
        QString strFile;     // the pixel file, under the output folder
        bool bStart = false; // read before the main window's first paint
    };

    QString m_strDir;
    std::vector<ListedImage> m_aListed;
    bool m_bFailed = false;
};

QImage NewImage(int nWidth, int nHeight, QColor fill = Qt::transparent);
// An image of nWidth x nHeight pixels at pixel ratio dRatio: dRatio times the pixels each way, and
// painted in the same coordinates as the image of ratio 1.
QImage NewImage(int nWidth, int nHeight, QColor fill, double dRatio);

// The pixel ratios every image of the windows is drawn at: 1 for the program's own pixels and 2
// for screens at 150 % and 200 %, stored beside it under the name with kSharpSuffix
// ("png/600@2x", "bmp/296@2x").
inline constexpr double kPixelRatios[] = {1.0, 2.0};
// strPattern with "%1" replaced by nId and the suffix of dRatio ("png/%1.png" at 2: "png/600@2x.png").
QString ImagePath(const QString& strPattern, int nId, double dRatio);
QRectF ToRectF(const PixelRect& rc);
QColor Argb(std::uint32_t n);

// A font of the given family, pixel size and weight.
QFont PixelFont(const QString& strFamily, double dPixels, int nWeight = QFont::Normal);
inline constexpr const char* kSansFamily = "DejaVu Sans";
inline constexpr const char* kNarrowFamily = "Liberation Sans Narrow";
inline constexpr const char* kBrandFamily = "Liberation Sans";

void DrawText(QPainter& p, const QRectF& rc, const QString& str, const QFont& font, QColor colour,
              int nFlags = Qt::AlignCenter);

// The image-drawing entry points, one per family of resources.
void RenderControllerPictures(COutput& out);
void RenderHotSpotImages(COutput& out);
void RenderSkins(COutput& out);
void RenderNamesTemplates(COutput& out);
// Debugging previews composed from the written images (not resources).
void RenderPreviews(COutput& out, const QString& strDir);
