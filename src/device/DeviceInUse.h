#pragma once

#include "model/MapState.h"

#include <optional>
#include <string>

// The open device's symbolic link, which every mapping request reaches the driver by, and the
// display text of its line in the last enumeration (empty when it has none).
struct DeviceLink
{
    std::string strLink;
    std::string strLabel;
};

// What the editor and the commands ask about the device in use. User-interface thread only.
class IDeviceInUse
{
public:
    virtual ~IDeviceInUse() = default;
    IDeviceInUse(const IDeviceInUse&) = delete;
    IDeviceInUse& operator=(const IDeviceInUse&) = delete;

    // The symbolic link every driver request goes to; empty before a device was kept.
    virtual std::string Link() const = 0;
    // The display text of the device in use, for messages; may be empty.
    virtual std::string Label() const = 0;
    // The device in use is present.
    virtual bool IsAttached() const = 0;
    // Its enumeration index among the compatible devices and their number.
    virtual DevicePosition Position() const = 0;

protected:
    IDeviceInUse() = default;
};

// The device in use as the discovery keeps it between commands: what New, Load and the device
// selection chose, whether the library is bound and whether the device is present. User-interface
// thread only.
class CDeviceInUse final : public IDeviceInUse
{
public:
    CDeviceInUse() = default;

    std::string Link() const override { return m_strSymbolicLink; }
    std::string Label() const override { return m_strDeviceLabel; }
    bool IsAttached() const override { return m_bDeviceAttached; }
    DevicePosition Position() const override { return {m_nDeviceIndex, m_nDeviceCount}; }
    // The link equals strLink, which is never the case before a device was kept.
    bool HasLink(const std::string& strLink) const
    {
        return !m_strSymbolicLink.empty() && m_strSymbolicLink == strLink;
    }
    int DeviceIndex() const { return m_nDeviceIndex; }
    int SelectedDevice() const { return m_nSelectedDevice; }
    bool IsInterfaceCreated() const { return m_bInterfaceCreated; }

    // The library has been bound.
    void MarkInterfaceCreated() { m_bInterfaceCreated = true; }
    void SetAttached(bool bAttached) { m_bDeviceAttached = bAttached; }
    // The enumeration index the device selection chose; -1 for none.
    void SetSelectedDevice(int nIndex) { m_nSelectedDevice = nIndex; }
    // The device in use was found again at another enumeration index.
    void MoveTo(int nIndex) { m_nDeviceIndex = nIndex; }
    // Takes a command's device as the device in use: its link and label only when they were read.
    void Keep(DevicePosition position, const std::optional<DeviceLink>& link);

private:
    int m_nSelectedDevice = -1;       // enumeration index chosen by the device selection; -1 none
    bool m_bInterfaceCreated = false; // the DJ library is bound (set by the caller of the binding)
    bool m_bDeviceAttached = false;   // the device in use is present
    std::string m_strSymbolicLink;    // link of the device in use: every driver request goes there
    std::string m_strDeviceLabel;     // display text of the device in use, for messages
    int m_nDeviceIndex = -1;          // enumeration index of the device in use; -1 none
    int m_nDeviceCount = 0;           // compatible devices found by the last command's enumeration
};
