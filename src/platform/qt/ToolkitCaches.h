#pragma once

namespace platform::qt
{

// The size Qt's pixmap cache may reach, in kilobytes. Qt keeps every pixmap its styles and icons
// put there until its limit (10 MB by default) is reached, and each file dialog's icons go in
// under keys of their own, so the cache grew with every dialog shown.
inline constexpr int kPixmapCacheKilobytes = 256;

// Sets the bounds above. Needs a QGuiApplication; call once after it is made.
void BoundToolkitCaches();

} // namespace platform::qt
