#include "Screenshots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace
{

// A UI test binary runs in seconds; this bounds one that hangs on a modal box or a console.
constexpr int kRunTimeoutMilliseconds = 180'000;
constexpr qsizetype kReportedOutputBytes = 4000;

std::vector<std::string> Producers(const std::vector<Figure>& aFigures)
{
    std::vector<std::string> aProducers;
    for (const Figure& figure : aFigures)
    {
        if (figure.strProducer.empty())
            continue;
        bool bListed = false;
        for (const std::string& strProducer : aProducers)
            bListed = bListed || strProducer == figure.strProducer;
        if (!bListed)
            aProducers.push_back(figure.strProducer);
    }
    return aProducers;
}

void Report(const QString& strProducer, const QString& strWhat, const QByteArray& output)
{
    std::fprintf(stderr, "manual: %s %s; its figures that are missing are left out\n",
                 qPrintable(strProducer), qPrintable(strWhat));
    if (!output.isEmpty())
        std::fprintf(stderr, "%s\n", output.right(kReportedOutputBytes).constData());
}

} // namespace

void MakeScreenshots(const std::vector<Figure>& aFigures, const QString& strBinDir,
                     const QString& strArtifactsDir)
{
    QDir().mkpath(strArtifactsDir);
    for (const std::string& strProducer : Producers(aFigures))
    {
        const QString strName = QString::fromStdString(strProducer);
        const QString strBinary = QDir(strBinDir).filePath(strName);
        if (!QFileInfo(strBinary).isExecutable())
            continue;
        for (const Figure& figure : aFigures)
            if (figure.strProducer == strProducer)
                QFile::remove(QDir(strArtifactsDir).filePath(QString::fromStdString(figure.strFile)));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SORVANTINE_ARTIFACTS_DIR"), strArtifactsDir);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(strArtifactsDir);
        const QString strFilter = QString::fromStdString(ProducerFilter(aFigures, strProducer));
        process.start(strBinary, {QStringLiteral("--gtest_filter=") + strFilter});
        if (!process.waitForStarted())
        {
            Report(strName, QStringLiteral("did not start"), {});
            continue;
        }
        if (!process.waitForFinished(kRunTimeoutMilliseconds))
        {
            process.kill();
            process.waitForFinished();
            Report(strName, QStringLiteral("did not finish in time"), process.readAll());
            continue;
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            Report(strName, QStringLiteral("failed"), process.readAll());
    }
}
