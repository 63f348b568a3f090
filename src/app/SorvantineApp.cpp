#include "app/SorvantineApp.h"

#include "app/ShellRules.h"
#include "app/ShownProbe.h"
#include "app/SorvantineDlg.h"

#include "platform/FontConfiguration.h"
#include "platform/MessageBox.h"
#include "platform/qt/DeferredStyleIcons.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/ToolkitCaches.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "widgets/TemplateDialog.h"

#include <QApplication>

void NameApplication()
{
    // Without it Qt shows the executable's file name.
    QApplication::setApplicationName(QString::fromLatin1(kProgramName));
}

CSorvantineApp::CSorvantineApp(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

CSorvantineApp::~CSorvantineApp() = default;

bool CSorvantineApp::InitInstance()
{
    // A second copy, a name that cannot be opened or an unsupported system end silently; a
    // second copy first asks the running one to bring its window to the front.
    platform::SingleInstanceLock instance = platform::AcquireSingleInstance(kProgramName);
    if (instance.result == platform::SingleInstanceResult::AlreadyExists)
        platform::AskRunningCopyForward(kProgramName);
    if (instance.result != platform::SingleInstanceResult::Acquired)
        return false;

    m_bXPStyle = false;
    const VersionCheck check = CheckOsVersion(platform::GetOsVersion());
    if (!check.bPass)
        return false;
    m_bXPStyle = check.bXPStyle;

    // The font configuration loads while the graphics system connects to the window system.
    platform::CFontConfigurationLoad fonts;
    m_pGraphics = std::make_unique<QApplication>(m_argc, m_argv);
    NameApplication();
    fonts.Wait();
    if (!platform::SystemGivesUiFont())
        UseTemplateFontFamilyEverywhere(kIddMain);
    InitSorvantineResources();
    platform::qt::BoundToolkitCaches();
    platform::qt::DeferStyleIconFiles();
    platform::SetMessageBoxPresenter(std::make_shared<platform::qt::CQtMessageBoxPresenter>());
    platform::SetFileDialogPresenter(std::make_shared<platform::qt::CQtFileDialogPresenter>());
    {
        CSorvantineDlg dlg;
        dlg.m_bXPStyle = m_bXPStyle;
        const std::unique_ptr<CShownProbe> pProbe = MakeShownProbe(dlg);
        if (pProbe)
            QObject::connect(&dlg, &CSorvantineDlg::CameForward, pProbe.get(),
                             [pReport = pProbe.get()] { pReport->ReportForward(); });
        // Later copies ask from the listener's thread; the window comes forward on its own. The
        // listener goes before the window, and a call still queued goes with the window.
        const std::unique_ptr<platform::IRunningCopyListener> pListener = platform::ListenForLaterCopies(
            kProgramName,
            [pDlg = &dlg]
            {
                QMetaObject::invokeMethod(
                    pDlg, [pDlg] { pDlg->ComeForward(); }, Qt::QueuedConnection);
            });
        dlg.DoModal();
    }
    return false; // the lock is released here, when `instance` goes
}

int CSorvantineApp::ExitInstance()
{
    m_pGraphics.reset();
    return 0;
}
