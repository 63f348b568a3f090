// Device I/O on Windows: the driver's device object opened by its symbolic link, and its
// device I/O control requests.
#include "platform/DeviceIo.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <limits>

namespace platform
{

namespace
{

// ERROR_NO_SUCH_DEVICE, which the mingw-w64 headers do not define.
constexpr DWORD kErrorNoSuchDevice = 433;

// The handle is opened for overlapped requests, so that a request the driver never completes
// is cancelled after DeviceIoTimeout() instead of holding the user-interface thread; the handle
// then counts as gone, as a driver that stopped answering does on the other platforms.
class CWin32DeviceIo final : public IDeviceIo
{
public:
    explicit CWin32DeviceIo(HANDLE hDevice)
        : m_hDevice(hDevice), m_hDone(::CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
    }
    ~CWin32DeviceIo() override
    {
        ::CloseHandle(m_hDevice);
        if (m_hDone != nullptr)
            ::CloseHandle(m_hDone);
    }

    bool Request(std::uint32_t nCode, std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                 std::uint32_t& nReturned) override
    {
        nReturned = 0;
        constexpr std::size_t kMaxBuffer = std::numeric_limits<DWORD>::max();
        if (m_bGone || m_hDone == nullptr || in.size() > kMaxBuffer || out.size() > kMaxBuffer)
            return false;
        // The buffered transfer copies the input before writing the output, so both may be the
        // same bytes. The system never writes through the input pointer.
        void* pIn = in.empty() ? nullptr : const_cast<std::uint8_t*>(in.data());
        void* pOut = out.empty() ? nullptr : out.data();
        OVERLAPPED overlapped{};
        overlapped.hEvent = m_hDone;
        ::ResetEvent(m_hDone);
        DWORD nBytes = 0;
        BOOL bOk = ::DeviceIoControl(m_hDevice, nCode, pIn, static_cast<DWORD>(in.size()), pOut,
                                     static_cast<DWORD>(out.size()), &nBytes, &overlapped);
        if (bOk == FALSE && ::GetLastError() == ERROR_IO_PENDING)
        {
            const auto nWaitMs = static_cast<DWORD>(DeviceIoTimeout().count());
            if (::WaitForSingleObject(m_hDone, nWaitMs) != WAIT_OBJECT_0)
            {
                // The buffers stay the driver's until the cancelled request has ended.
                ::CancelIoEx(m_hDevice, &overlapped);
                ::GetOverlappedResult(m_hDevice, &overlapped, &nBytes, TRUE);
                m_bGone = true;
                return false;
            }
            bOk = ::GetOverlappedResult(m_hDevice, &overlapped, &nBytes, FALSE);
        }
        nReturned = nBytes;
        if (bOk == FALSE && IsGone(::GetLastError()))
            m_bGone = true;
        return bOk != FALSE;
    }

    bool IsConnected() const override { return !m_bGone; }

private:
    // Errors that say the device object itself is gone, not that the driver refused a request.
    static bool IsGone(DWORD nError)
    {
        return nError == ERROR_DEVICE_NOT_CONNECTED || nError == ERROR_DEV_NOT_EXIST ||
               nError == kErrorNoSuchDevice || nError == ERROR_INVALID_HANDLE ||
               nError == ERROR_OPERATION_ABORTED || nError == ERROR_DEVICE_REMOVED;
    }

    HANDLE m_hDevice;
    HANDLE m_hDone;
    bool m_bGone = false;
};

} // namespace

std::unique_ptr<IDeviceIo> OpenDeviceIo(const std::string& strLink, DeviceIoMode mode)
{
    HANDLE hDevice = INVALID_HANDLE_VALUE;
    if (mode == DeviceIoMode::Build)
        hDevice =
            ::CreateFileA(strLink.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
    else
        hDevice = ::CreateFileA(strLink.c_str(), 0, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (hDevice == INVALID_HANDLE_VALUE)
        return nullptr;
    return std::make_unique<CWin32DeviceIo>(hDevice);
}

} // namespace platform
