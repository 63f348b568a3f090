#include "app/SorvantineApp.h"

#include "app/ShellRules.h"
#include "app/SorvantineDlg.h"

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageBox.h"
#include "res/ResourceInit.h"

#include <QApplication>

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
        dlg.DoModal();
    }
    return false; // the lock is released here, when `instance` goes
}

int CSorvantineApp::ExitInstance()
{
    m_pGraphics.reset();
    return 0;
}
