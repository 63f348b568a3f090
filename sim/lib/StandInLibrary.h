#pragma once

// What the stand-in DJ libraries of both platforms keep and fill alike: the interface's
// reference count with the listener that posts device events while it lives, the device
// handles given out, and the records and value buffers of the exports.

#include "device/DJApi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace sim
{

inline std::int32_t Result(std::uint32_t nCode)
{
    return static_cast<std::int32_t>(nCode);
}

// The library's state, shared by every thread that calls it. TListener is created by the first
// Create, handed the window by later ones (SetWindow), and stopped by the last Release.
template <class TListener> class CLibraryState
{
public:
    // make() creates the listener; it runs under the state's lock.
    template <class TMake> DJApiValue Create(DJWindowHandle hWnd, std::uint32_t nMessage, TMake make)
    {
        std::lock_guard lock(m_mutex);
        if (m_nReferences == 0)
            m_pListener = make();
        else
            m_pListener->SetWindow(hWnd, nMessage);
        return ++m_nReferences;
    }

    DJApiValue Release()
    {
        std::unique_ptr<TListener> pListener;
        DJApiValue nRemaining;
        {
            std::lock_guard lock(m_mutex);
            if (m_nReferences == 0)
                return 0;
            nRemaining = --m_nReferences;
            if (nRemaining == 0)
            {
                pListener = std::move(m_pListener);
                m_aHandles.clear();
            }
        }
        // Stopped outside the lock: the listener never takes it.
        pListener.reset();
        return nRemaining;
    }

    // Whether api is a live interface: not 0, and not after the last release.
    bool IsLive(DJApiValue api)
    {
        std::lock_guard lock(m_mutex);
        return api != 0 && m_nReferences != 0;
    }

    DJDeviceHandle AddHandle(int nDevice)
    {
        std::lock_guard lock(m_mutex);
        for (int nTries = 0; nTries < 0xFFFF; ++nTries)
        {
            const DJDeviceHandle hDevice = m_nNextHandle;
            m_nNextHandle = static_cast<DJDeviceHandle>(m_nNextHandle == 0xFFFF ? 1 : m_nNextHandle + 1);
            if (m_aHandles.emplace(hDevice, nDevice).second)
                return hDevice;
        }
        return 0;
    }

    bool RemoveHandle(DJDeviceHandle hDevice)
    {
        std::lock_guard lock(m_mutex);
        return m_aHandles.erase(hDevice) == 1;
    }

    // The console's number of the device behind an open handle.
    std::optional<int> DeviceOf(DJDeviceHandle hDevice)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_aHandles.find(hDevice);
        if (it == m_aHandles.end())
            return std::nullopt;
        return it->second;
    }

    // A program that ends without its last Release still gets its listener stopped.
    ~CLibraryState() { m_pListener.reset(); }

private:
    std::mutex m_mutex;
    DJApiValue m_nReferences = 0;
    std::unique_ptr<TListener> m_pListener;
    std::map<DJDeviceHandle, int> m_aHandles;
    DJDeviceHandle m_nNextHandle = 1;
};

inline void CopyText(char* pDestination, std::size_t nCapacity, const std::string& strText)
{
    const std::size_t n = std::min(strText.size(), nCapacity - 1);
    std::memcpy(pDestination, strText.data(), n);
    pDestination[n] = '\0';
}

inline void FillDeviceInfo(DeviceInfo& info, const std::string& strDisplayText,
                           const std::string& strModelName)
{
    std::memset(info.szDisplayText, 0, sizeof(info.szDisplayText));
    std::memset(info.szModelName, 0, sizeof(info.szModelName));
    CopyText(info.szDisplayText, sizeof(info.szDisplayText), strDisplayText);
    CopyText(info.szModelName, sizeof(info.szModelName), strModelName);
}

// The byte count a value of this kind needs.
inline std::uint32_t ValueSize(std::uint32_t nKind)
{
    if (nKind == kPropertyKindText)
        return kPropertyTextSize;
    if (nKind == kPropertyKindThreeIntegers)
        return kPropertyTripleSize;
    return kPropertyIntSize;
}

} // namespace sim
