#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform
{

// How a driver's device object is opened. Build: read and write access, shared for reading
// and writing. Edit: no access rights (requests only), no sharing.
enum class DeviceIoMode
{
    Build,
    Edit,
};

// An open handle of a driver's device object, closed when destroyed.
class IDeviceIo
{
public:
    virtual ~IDeviceIo() = default;
    IDeviceIo(const IDeviceIo&) = delete;
    IDeviceIo& operator=(const IDeviceIo&) = delete;

    // Sends one device I/O control request and waits for its answer. `in` and `out` may be the
    // same bytes. At most out.size() bytes are written; nReturned tells how many. Returns false
    // when the request failed (the driver refused it or the link is gone).
    virtual bool Request(std::uint32_t nCode, std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                         std::uint32_t& nReturned) = 0;
    // False once the driver can no longer be reached on this handle (it went away, stopped
    // answering or garbled an answer); every later request then fails at once. A request the
    // driver itself refused leaves the handle connected.
    virtual bool IsConnected() const { return true; }

protected:
    IDeviceIo() = default;
};

// Longest wait for a driver's connection or answer, so that a driver that stops answering fails
// the request instead of hanging the user-interface thread: 3 s. Tests that wait for a silent
// driver shorten it; the setting holds for the whole process.
inline constexpr std::chrono::milliseconds kDefaultDeviceIoTimeout{3000};
std::chrono::milliseconds DeviceIoTimeout();
void SetDeviceIoTimeout(std::chrono::milliseconds timeout);

// Opens the device object named by a symbolic link; nullptr when it cannot be opened.
std::unique_ptr<IDeviceIo> OpenDeviceIo(const std::string& strLink, DeviceIoMode mode);

} // namespace platform
