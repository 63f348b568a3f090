// `cmake --install` into a temporary prefix, which stands for the program files folder: the
// Sorvantine folder holds the program, the stand-in DJ library, the console, the manual and an
// empty Maps folder; the installed program starts with the library beside it; and Help > Open
// Manual under that prefix asks the shell to open the installed manual.

#include "InstallSupport.h"

#include "app/SorvantineDlg.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{

const QString kSorvantineFolder = QStringLiteral("Velmaran/Audio/Mixdeck Series/Sorvantine");
const QString kManualFile = QStringLiteral("Manual/Sorvantine_User_Manual_1_0.pdf");

class InstalledTreeTest : public testing::Test
{
protected:
    // One install for the whole suite: it copies the same files every time.
    static void SetUpTestSuite()
    {
        s_pPrefix = std::make_unique<QTemporaryDir>();
        s_install = RunProcess(QStringLiteral(SORVANTINE_CMAKE_COMMAND),
                               {QStringLiteral("--install"), QStringLiteral(SORVANTINE_BUILD_DIR),
                                QStringLiteral("--prefix"), s_pPrefix->path()});
    }
    static void TearDownTestSuite() { s_pPrefix.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(s_pPrefix->isValid());
        ASSERT_EQ(s_install.nExitCode, 0) << s_install.strOutput.toStdString();
    }

    static QString Installed(const QString& strPath)
    {
        return QDir(s_pPrefix->path()).filePath(kSorvantineFolder + "/" + strPath);
    }
    static QString Prefix() { return s_pPrefix->path(); }

private:
    static inline std::unique_ptr<QTemporaryDir> s_pPrefix;
    static inline ProcessResult s_install;
};

TEST_F(InstalledTreeTest, TheSorvantineFolderHoldsTheProgramTheLibraryTheConsoleTheManualAndEmptyMaps)
{
    for (const QString& strProgram : {QStringLiteral("sorvantine"), QStringLiteral("sorvantine-console")})
        EXPECT_TRUE(QFileInfo(Installed(strProgram)).isExecutable()) << strProgram.toStdString();
    for (const QString& strLibrary :
         {QStringLiteral("libQDJAPI.so"), QStringLiteral("libsorvantine_rtmidi.so")})
        EXPECT_TRUE(QFileInfo(Installed(strLibrary)).isFile()) << strLibrary.toStdString();

    QFile manual(Installed(kManualFile));
    QFile built(QStringLiteral(SORVANTINE_MANUAL_PDF));
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << manual.fileName().toStdString();
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    EXPECT_TRUE(manual.readAll() == built.readAll());

    const QDir maps(Installed(QStringLiteral("Maps")));
    EXPECT_TRUE(maps.exists());
    EXPECT_TRUE(maps.isEmpty());
}

TEST_F(InstalledTreeTest, TheInstalledProgramStartsWithTheLibraryBesideIt)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Reports the first paint and ends; without the library the program would stop at its
    // message box instead and never paint.
    environment.insert(QStringLiteral("SORVANTINE_SHOWN_PROBE"), QStringLiteral("exit"));
    // A single-instance lock and a console folder of its own, whatever else runs here.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("SORVANTINE_CONSOLE_DIR"), runtime.filePath(QStringLiteral("console")));
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    const ProcessResult program =
        RunProcess(Installed(QStringLiteral("sorvantine")), {}, environment, 30'000);
    EXPECT_EQ(program.nExitCode, 0) << program.strOutput.toStdString();
    EXPECT_TRUE(program.strOutput.contains(QStringLiteral("shown "))) << program.strOutput.toStdString();

    const ProcessResult console =
        RunProcess(Installed(QStringLiteral("sorvantine-console")), {QStringLiteral("--help")}, environment);
    EXPECT_EQ(console.nExitCode, 0) << console.strOutput.toStdString();
}

// The real shell service with an xdg-open of the test's own, which writes down what it is asked
// to open.
TEST_F(InstalledTreeTest, OpenManualUnderThePrefixAsksTheShellToOpenTheInstalledManual)
{
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString strRecord = tools.filePath(QStringLiteral("opened"));
    QFile script(tools.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.part' && mv '%1.part' '%1'\n")
                     .arg(strRecord)
                     .toLocal8Bit());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", tools.path().toLocal8Bit() + ":" + path);
    qputenv("ProgramFiles", Prefix().toLocal8Bit());
    auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope scope(pBoxes);
    {
        CSorvantineDlg dlg;
        ASSERT_TRUE(dlg.Create());
        dlg.OnCommand(kCmdHelpManual);
    }
    qputenv("PATH", path);
    qunsetenv("ProgramFiles");

    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(strRecord) && timer.elapsed() < 10'000)
        QTest::qWait(20);
    QFile record(strRecord);
    ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << "xdg-open was not run";
    const QFileInfo opened(QString::fromLocal8Bit(record.readAll()));
    EXPECT_TRUE(opened.isFile()) << opened.filePath().toStdString();
    EXPECT_EQ(opened.canonicalFilePath(), QFileInfo(Installed(kManualFile)).canonicalFilePath());
    EXPECT_TRUE(pBoxes->TakeShown().empty());
}

} // namespace
