#include "platform/qt/ToolkitCaches.h"

#include <QPixmapCache>

namespace platform::qt
{

void BoundToolkitCaches()
{
    QPixmapCache::setCacheLimit(kPixmapCacheKilobytes);
}

} // namespace platform::qt
