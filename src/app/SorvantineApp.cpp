#include "app/SorvantineApp.h"

#include "app/ShellRules.h"
#include "app/SorvantineDlg.h"

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "res/ResourceInit.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

std::optional<OsVersion> ToOsVersion(const std::optional<platform::OsVersionInfo>& info)
{
    if (!info)
        return std::nullopt;
    OsVersion version;
    version.platform = info->platform == platform::OsPlatformId::Windows9x   ? OsPlatform::Windows9x
                       : info->platform == platform::OsPlatformId::WindowsNT ? OsPlatform::WindowsNT
                                                                             : OsPlatform::Other;
    version.nMajor = info->nMajor;
    version.nMinor = info->nMinor;
    return version;
}

// Start-up probe for the benchmark and the process tests, off unless SORVANTINE_SHOWN_PROBE is
// set: once the main window's first paint has been processed, prints one line
// "shown <steady clock in ns> <width>x<height>" to stdout; with the value "exit" it then ends
// the main window with 0. The clock is CLOCK_MONOTONIC, comparable across processes.
class CShownProbe final : public QObject
{
public:
    CShownProbe(CTemplateDialog& dlg, bool bExit) : m_dlg(dlg), m_bExit(bExit) {}

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == &m_dlg && pEvent->type() == QEvent::Paint && !m_bSeen)
        {
            m_bSeen = true;
            // Queued, so that it runs after the whole paint pass and its flush to the screen.
            QMetaObject::invokeMethod(this, [this] { Report(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void Report()
    {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        std::printf("shown %lld %dx%d\n", static_cast<long long>(ns.count()), m_dlg.width(), m_dlg.height());
        std::fflush(stdout);
        if (m_bExit)
            m_dlg.EndDialog(0);
    }

    CTemplateDialog& m_dlg;
    bool m_bExit;
    bool m_bSeen = false;
};

std::unique_ptr<CShownProbe> MakeShownProbe(CTemplateDialog& dlg)
{
    const char* pszProbe = std::getenv("SORVANTINE_SHOWN_PROBE");
    if (!pszProbe || !*pszProbe)
        return nullptr;
    auto pProbe = std::make_unique<CShownProbe>(dlg, std::strcmp(pszProbe, "exit") == 0);
    dlg.installEventFilter(pProbe.get());
    return pProbe;
}

} // namespace

CSorvantineApp::CSorvantineApp(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

CSorvantineApp::~CSorvantineApp() = default;

bool CSorvantineApp::InitInstance()
{
    // A second copy, a name that cannot be opened or an unsupported system end silently.
    platform::SingleInstanceLock instance = platform::AcquireSingleInstance("Sorvantine");
    if (instance.result != platform::SingleInstanceResult::Acquired)
        return false;

    m_bXPStyle = false;
    const VersionCheck check = CheckOsVersion(ToOsVersion(platform::GetOsVersion()));
    if (!check.bPass)
        return false;
    m_bXPStyle = check.bXPStyle;

    m_pGraphics = std::make_unique<QApplication>(m_argc, m_argv);
    InitSorvantineResources();
    platform::SetMessageBoxPresenter(std::make_shared<platform::qt::CQtMessageBoxPresenter>());
    {
        CSorvantineDlg dlg;
        dlg.m_bXPStyle = m_bXPStyle;
        const std::unique_ptr<CShownProbe> pProbe = MakeShownProbe(dlg);
        dlg.DoModal();
    }
    return false; // the lock is released here, when `instance` goes
}

int CSorvantineApp::ExitInstance()
{
    m_pGraphics.reset();
    return 0;
}
