#include "app/ShownProbe.h"

#include "widgets/TemplateDialog.h"

#include <QEvent>
#include <QMetaObject>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

CShownProbe::CShownProbe(CTemplateDialog& dlg, bool bExit) : m_dlg(dlg), m_bExit(bExit) {}

bool CShownProbe::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (pObject == &m_dlg && pEvent->type() == QEvent::Paint && !m_bSeen)
    {
        m_bSeen = true;
        // Queued, so that it runs after the whole paint pass and its flush to the screen.
        QMetaObject::invokeMethod(
            this, [this] { Report(); }, Qt::QueuedConnection);
    }
    return false;
}

namespace
{

long long SteadyNanoseconds()
{
    return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count());
}

} // namespace

void CShownProbe::ReportForward()
{
    std::printf("forward %lld\n", SteadyNanoseconds());
    std::fflush(stdout);
}

void CShownProbe::Report()
{
    std::printf("shown %lld %dx%d\n", SteadyNanoseconds(), m_dlg.width(), m_dlg.height());
    std::fflush(stdout);
    if (m_bExit)
        m_dlg.EndDialog(0);
}

std::unique_ptr<CShownProbe> MakeShownProbe(CTemplateDialog& dlg)
{
    const char* pszProbe = std::getenv("SORVANTINE_SHOWN_PROBE");
    if (!pszProbe || !*pszProbe)
        return nullptr;
    auto pProbe = std::make_unique<CShownProbe>(dlg, std::strcmp(pszProbe, "exit") == 0);
    dlg.installEventFilter(pProbe.get());
    return pProbe;
}
