#pragma once

// A user-mode handle of the stand-in driver's control device (StandInControl.h), used by the
// Windows console command and the Windows stand-in DJ library.

#include "sim/win32/StandInControl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sim::win32
{

class CControlChannel
{
public:
    // Opens the control device; nullptr when the driver is not running. An overlapped channel
    // serves WaitEvents only.
    static std::unique_ptr<CControlChannel> Open(bool bOverlapped = false);
    ~CControlChannel();
    CControlChannel(const CControlChannel&) = delete;
    CControlChannel& operator=(const CControlChannel&) = delete;

    // One request; false with the Windows error code in nError when it failed.
    bool Request(std::uint32_t nCode, const void* pInput, std::size_t nInput, void* pOutput,
                 std::size_t nOutput, std::uint32_t& nReturned, std::uint32_t& nError);
    // A request without output; the Windows error code, 0 for success.
    template <typename T> std::uint32_t Send(std::uint32_t nCode, const T& input)
    {
        std::uint32_t nReturned = 0;
        std::uint32_t nError = 0;
        Request(nCode, &input, sizeof(input), nullptr, 0, nReturned, nError);
        return nError;
    }

    // Every device in number order; no value when the driver did not answer.
    std::optional<std::vector<DeviceRecord>> List();
    std::optional<std::vector<TableRecord>> Table(std::uint32_t nNumber, std::uint32_t& nError);
    // The device's log from its oldest entry kept; with bClear the entries returned are dropped.
    std::optional<std::vector<LogRecord>> Log(std::uint32_t nNumber, bool bClear, std::uint32_t& nError);

    // Waits up to nTimeoutMs for the events of this (overlapped) channel, or until hStop (a
    // Windows event handle) is signalled. No value when stopped or the driver went away; an
    // empty list when the time ran out.
    std::optional<std::vector<EventRecord>> WaitEvents(void* hStop, std::uint32_t nTimeoutMs);

private:
    explicit CControlChannel(void* hDevice);
    void* m_hDevice;
    void* m_hEvent = nullptr; // overlapped channels
};

} // namespace sim::win32
