#pragma once

// Running the commands the install tests look through: cmake, the PDF tools, the installed
// programs.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProcessResult
{
    int nExitCode = -1; // -1 when the command did not start, crashed or ran out of time
    QString strOutput;  // standard output and error, merged
};

// Runs the command to its end, at most nTimeoutMs; a command still running then is killed.
inline ProcessResult
RunProcess(const QString& strProgram, const QStringList& aArguments,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
           int nTimeoutMs = 120'000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strProgram, aArguments);
    ProcessResult result;
    if (!process.waitForStarted())
        return result;
    const bool bFinished = process.waitForFinished(nTimeoutMs);
    if (!bFinished)
    {
        process.kill();
        process.waitForFinished();
    }
    result.strOutput = QString::fromLocal8Bit(process.readAll());
    if (bFinished && process.exitStatus() == QProcess::NormalExit)
        result.nExitCode = process.exitCode();
    return result;
}
