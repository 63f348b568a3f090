#pragma once
// Pictures the tests keep for people to look at, in the folder the run names in
// SORVANTINE_ARTIFACTS_DIR; a run that names none keeps nothing.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace test_support
{

// The folder, created when missing; empty when the run names none.
inline QString ArtifactsFolder()
{
    const QString strFolder = qEnvironmentVariable("SORVANTINE_ARTIFACTS_DIR");
    if (!strFolder.isEmpty())
        QDir().mkpath(strFolder);
    return strFolder;
}

inline void SaveArtifact(const QImage& image, const QString& strName)
{
    if (const QString strFolder = ArtifactsFolder(); !strFolder.isEmpty())
        image.save(strFolder + "/" + strName);
}

enum class Settle
{
    First, // pending events run before the picture is taken
    No,    // for a caller inside a handler that must not run other events
};

// A picture of widget as the window would paint it.
inline void SaveScreenshot(QWidget& widget, const QString& strName, Settle settle = Settle::First)
{
    const QString strFolder = ArtifactsFolder();
    if (strFolder.isEmpty())
        return;
    if (settle == Settle::First)
        QApplication::processEvents();
    widget.grab().save(strFolder + "/" + strName);
}

} // namespace test_support
