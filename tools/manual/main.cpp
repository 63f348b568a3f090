// Build-time tool: turns the manual's Markdown source and its figure list into the PDF manual,
// taking the figures from the artifacts folder of the UI tests. Given the folder of the test
// binaries, it first runs the tests that make the figures. A figure whose artifact is missing
// is left out and named on the standard error stream.

#include "ManualPdf.h"
#include "ManualSource.h"
#include "Screenshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>

#include <cstdio>
#include <optional>

namespace
{

std::optional<std::string> ReadText(const QString& strPath)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
    {
        std::fprintf(
            stderr,
            "usage: sorvantine_manual SOURCE.md FIGURES.txt ARTIFACTS_DIR OUTPUT.pdf [TEST_BIN_DIR]\n");
        return 2;
    }
    // Fonts and images need a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString strSource = QString::fromLocal8Bit(argv[1]);
    const QString strFigures = QString::fromLocal8Bit(argv[2]);
    // Absolute, as the test binaries run in the artifacts folder.
    const QString strArtifacts = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    const QString strOutput = QString::fromLocal8Bit(argv[4]);

    const std::optional<std::string> source = ReadText(strSource);
    const std::optional<std::string> figureList = ReadText(strFigures);
    if (!source || !figureList)
    {
        std::fprintf(stderr, "manual: cannot read %s\n", qPrintable(source ? strFigures : strSource));
        return 1;
    }
    const auto parsed = ParseFigureList(*figureList);
    if (const auto* pError = std::get_if<std::string>(&parsed))
    {
        std::fprintf(stderr, "manual: %s: %s\n", qPrintable(strFigures), pError->c_str());
        return 1;
    }
    const auto& aFigures = std::get<std::vector<Figure>>(parsed);
    if (argc == 6)
        MakeScreenshots(aFigures, QFileInfo(QString::fromLocal8Bit(argv[5])).absoluteFilePath(),
                        strArtifacts);

    QMap<QString, QImage> images;
    const auto isPresent = [&](const std::string& strFile)
    {
        const QString strName = QString::fromStdString(strFile);
        const QImage image(QDir(strArtifacts).filePath(strName));
        if (image.isNull())
            return false;
        images.insert(strName, image);
        return true;
    };
    const auto expanded = ExpandManual(*source, aFigures, isPresent);
    if (const auto* pError = std::get_if<std::string>(&expanded))
    {
        std::fprintf(stderr, "manual: %s: %s\n", qPrintable(strSource), pError->c_str());
        return 1;
    }
    const auto& manual = std::get<ExpandedManual>(expanded);
    for (const std::string& strMissing : manual.aMissing)
        std::fprintf(stderr, "manual: figure %s is not in %s: left out\n", strMissing.c_str(),
                     qPrintable(strArtifacts));

    if (!WriteManualPdf(QString::fromStdString(manual.strMarkdown), images, strOutput))
    {
        std::fprintf(stderr, "manual: cannot write %s\n", qPrintable(strOutput));
        return 1;
    }
    return 0;
}
