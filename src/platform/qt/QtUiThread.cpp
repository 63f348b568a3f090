#include "platform/qt/QtUiThread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace platform::qt
{

// Lives on the application thread and runs a batch of queued calls for each wake event. The
// event carries nothing: the calls reach this thread through the queue's mutex, which is the
// only hand-over between the posting threads and this one.
class CQtUiThread::CReceiver final : public QObject
{
public:
    explicit CReceiver(std::shared_ptr<Queue> pQueue) : m_pQueue(std::move(pQueue))
    {
        moveToThread(QCoreApplication::instance()->thread());
    }

    static QEvent::Type WakeType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

protected:
    void customEvent(QEvent*) override
    {
        std::deque<std::function<void()>> aBatch;
        {
            std::lock_guard lock(m_pQueue->mutex);
            aBatch.swap(m_pQueue->aCalls);
        }
        for (std::function<void()>& call : aBatch)
            call();
        std::lock_guard lock(m_pQueue->mutex);
        if (m_pQueue->aCalls.empty())
            m_pQueue->bWakePending = false;
        else
            QCoreApplication::postEvent(this, new QEvent(WakeType()));
    }

private:
    std::shared_ptr<Queue> m_pQueue;
};

CQtUiThread::CQtUiThread() : m_pQueue(std::make_shared<Queue>())
{
    CReceiver::WakeType();
    m_pReceiver = std::make_unique<CReceiver>(m_pQueue);
}

// Calls still queued are dropped with the receiver; Qt discards its pending wake event.
CQtUiThread::~CQtUiThread() = default;

void CQtUiThread::Post(std::function<void()> call)
{
    std::lock_guard lock(m_pQueue->mutex);
    m_pQueue->aCalls.push_back(std::move(call));
    if (m_pQueue->bWakePending)
        return;
    m_pQueue->bWakePending = true;
    QCoreApplication::postEvent(m_pReceiver.get(), new QEvent(CReceiver::WakeType()));
}

} // namespace platform::qt
