#include "sim/win32/StandInClient.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>

namespace sim::win32
{

std::unique_ptr<CControlChannel> CControlChannel::Open(bool bOverlapped)
{
    HANDLE hDevice =
        ::CreateFileA(kControlPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, bOverlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
    if (hDevice == INVALID_HANDLE_VALUE)
        return nullptr;
    std::unique_ptr<CControlChannel> pChannel(new CControlChannel(hDevice));
    if (bOverlapped)
        pChannel->m_hEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    return pChannel;
}

CControlChannel::CControlChannel(void* hDevice) : m_hDevice(hDevice) {}

CControlChannel::~CControlChannel()
{
    ::CloseHandle(m_hDevice);
    if (m_hEvent != nullptr)
        ::CloseHandle(m_hEvent);
}

bool CControlChannel::Request(std::uint32_t nCode, const void* pInput, std::size_t nInput, void* pOutput,
                              std::size_t nOutput, std::uint32_t& nReturned, std::uint32_t& nError)
{
    DWORD nBytes = 0;
    const BOOL bOk =
        ::DeviceIoControl(m_hDevice, nCode, const_cast<void*>(pInput), static_cast<DWORD>(nInput), pOutput,
                          static_cast<DWORD>(nOutput), &nBytes, nullptr);
    nReturned = nBytes;
    nError = bOk ? 0 : ::GetLastError();
    return bOk != FALSE;
}

std::optional<std::vector<DeviceRecord>> CControlChannel::List()
{
    std::vector<DeviceRecord> aDevices(kMaxDevices);
    std::uint32_t nReturned = 0;
    std::uint32_t nError = 0;
    if (!Request(kControlList, nullptr, 0, aDevices.data(), aDevices.size() * sizeof(DeviceRecord), nReturned,
                 nError))
        return std::nullopt;
    aDevices.resize(nReturned / sizeof(DeviceRecord));
    return aDevices;
}

std::optional<std::vector<TableRecord>> CControlChannel::Table(std::uint32_t nNumber, std::uint32_t& nError)
{
    std::vector<TableRecord> aTable(kMaxDriverControls);
    const DeviceRequest request{nNumber};
    std::uint32_t nReturned = 0;
    if (!Request(kControlTable, &request, sizeof(request), aTable.data(), aTable.size() * sizeof(TableRecord),
                 nReturned, nError))
        return std::nullopt;
    aTable.resize(nReturned / sizeof(TableRecord));
    return aTable;
}

std::optional<std::vector<LogRecord>> CControlChannel::Log(std::uint32_t nNumber, bool bClear,
                                                           std::uint32_t& nError)
{
    constexpr std::size_t kChunk = 8192;
    std::vector<std::uint8_t> aAnswer(sizeof(LogAnswer) + kChunk * sizeof(LogRecord));
    std::vector<LogRecord> aLog;
    for (;;)
    {
        const LogRequest request{nNumber, static_cast<std::uint32_t>(aLog.size()), 0};
        std::uint32_t nReturned = 0;
        if (!Request(kControlLog, &request, sizeof(request), aAnswer.data(), aAnswer.size(), nReturned,
                     nError) ||
            nReturned < sizeof(LogAnswer))
            return std::nullopt;
        LogAnswer answer;
        std::memcpy(&answer, aAnswer.data(), sizeof(answer));
        const std::size_t nOld = aLog.size();
        aLog.resize(nOld + answer.nCount);
        std::memcpy(aLog.data() + nOld, aAnswer.data() + sizeof(LogAnswer),
                    answer.nCount * sizeof(LogRecord));
        if (answer.nCount == 0 || aLog.size() >= answer.nTotal)
            break;
    }
    if (bClear)
    {
        // Only what was printed goes: a request served meanwhile stays for the next log.
        const LogRequest request{nNumber, 0, static_cast<std::uint32_t>(aLog.size())};
        std::uint32_t nReturned = 0;
        Request(kControlLog, &request, sizeof(request), aAnswer.data(), sizeof(LogAnswer), nReturned, nError);
    }
    return aLog;
}

std::optional<std::vector<EventRecord>> CControlChannel::WaitEvents(void* hStop, std::uint32_t nTimeoutMs)
{
    std::vector<EventRecord> aEvents(kEventCapacity);
    OVERLAPPED overlapped{};
    overlapped.hEvent = m_hEvent;
    ::ResetEvent(m_hEvent);
    DWORD nBytes = 0;
    if (!::DeviceIoControl(m_hDevice, kControlWaitEvents, nullptr, 0, aEvents.data(),
                           static_cast<DWORD>(aEvents.size() * sizeof(EventRecord)), &nBytes, &overlapped) &&
        ::GetLastError() != ERROR_IO_PENDING)
        return std::nullopt;
    HANDLE ahWait[2] = {m_hEvent, hStop};
    const DWORD nWait = ::WaitForMultipleObjects(2, ahWait, FALSE, nTimeoutMs);
    if (nWait != WAIT_OBJECT_0)
    {
        ::CancelIoEx(m_hDevice, &overlapped);
        const BOOL bDone = ::GetOverlappedResult(m_hDevice, &overlapped, &nBytes, TRUE);
        if (nWait != WAIT_TIMEOUT || !bDone)
            return nWait == WAIT_TIMEOUT ? std::optional(std::vector<EventRecord>()) : std::nullopt;
    }
    else if (!::GetOverlappedResult(m_hDevice, &overlapped, &nBytes, FALSE))
        return std::nullopt;
    aEvents.resize(nBytes / sizeof(EventRecord));
    return aEvents;
}

} // namespace sim::win32
