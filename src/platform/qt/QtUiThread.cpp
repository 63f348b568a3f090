#include "platform/qt/QtUiThread.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform::qt
{

void CQtUiThread::Post(std::function<void()> call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

} // namespace platform::qt
