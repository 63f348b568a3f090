#include "device/DeviceInUse.h"

void CDeviceInUse::Keep(DevicePosition position, const std::optional<DeviceLink>& link)
{
    m_nDeviceIndex = position.nIndex;
    m_nDeviceCount = position.nCount;
    if (link)
    {
        m_strSymbolicLink = link->strLink;
        m_strDeviceLabel = link->strLabel;
    }
}
