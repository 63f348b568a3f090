// MIDI input on Windows: the MIDI service's input devices, with a callback function that the
// service calls on a thread of its own.
#include "platform/MidiInput.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mmsystem.h>

#include <cstring>

namespace platform
{
namespace
{

MidiInputStatus StatusOf(MMRESULT nResult)
{
    switch (nResult)
    {
    case MMSYSERR_NOERROR:
        return MidiInputStatus::Ok;
    case MMSYSERR_BADDEVICEID:
        return MidiInputStatus::BadDevice;
    case MMSYSERR_ALLOCATED:
    case MMSYSERR_NODRIVER:
        return MidiInputStatus::Unavailable;
    default:
        return MidiInputStatus::Failed;
    }
}

class CWin32MidiInput final : public IMidiInput
{
public:
    explicit CWin32MidiInput(MidiInputCallback callback) : m_callback(std::move(callback)) {}
    ~CWin32MidiInput() override
    {
        if (m_hMidiIn)
        {
            ::midiInReset(m_hMidiIn);
            Close();
        }
    }

    // The service may call back before midiInOpen returns; the callback reads only m_callback.
    MidiInputStatus Open(unsigned nDevice)
    {
        HMIDIIN hMidiIn = nullptr;
        const MMRESULT nResult =
            ::midiInOpen(&hMidiIn, nDevice, reinterpret_cast<DWORD_PTR>(&CWin32MidiInput::Receive),
                         reinterpret_cast<DWORD_PTR>(this), CALLBACK_FUNCTION);
        if (nResult != MMSYSERR_NOERROR)
            return StatusOf(nResult);
        m_hMidiIn = hMidiIn;
        return MidiInputStatus::Ok;
    }

    MidiInputStatus Start() override
    {
        return m_hMidiIn ? StatusOf(::midiInStart(m_hMidiIn)) : MidiInputStatus::Failed;
    }

    MidiInputStatus Reset() override
    {
        return m_hMidiIn ? StatusOf(::midiInReset(m_hMidiIn)) : MidiInputStatus::Failed;
    }

    // The service refuses to close while it still holds input buffers; it hands them back soon
    // after a reset, so the close is repeated with a yield until it is accepted.
    MidiInputStatus Close() override
    {
        if (!m_hMidiIn)
            return MidiInputStatus::Failed;
        MMRESULT nResult = ::midiInClose(m_hMidiIn);
        while (nResult == MIDIERR_STILLPLAYING)
        {
            ::Sleep(0);
            nResult = ::midiInClose(m_hMidiIn);
        }
        m_hMidiIn = nullptr;
        return StatusOf(nResult);
    }

private:
    // Runs on the service's thread. Only data messages carry short messages; open, close,
    // errors and long (system exclusive) buffers are ignored.
    static void CALLBACK Receive(HMIDIIN /*hMidiIn*/, UINT nMessage, DWORD_PTR nInstance, DWORD_PTR nParam1,
                                 DWORD_PTR nParam2)
    {
        if (nMessage != MIM_DATA)
            return;
        const auto* pSelf = reinterpret_cast<const CWin32MidiInput*>(nInstance);
        if (const auto message = ShortMessageFromPacked(static_cast<std::uint32_t>(nParam1),
                                                        static_cast<std::uint32_t>(nParam2)))
            pSelf->m_callback(*message);
    }

    const MidiInputCallback m_callback;
    HMIDIIN m_hMidiIn = nullptr;
};

class CWin32MidiInputService final : public IMidiInputService
{
public:
    unsigned GetDeviceCount() override { return ::midiInGetNumDevs(); }

    std::optional<std::string> GetProductName(unsigned nDevice) override
    {
        MIDIINCAPSA caps{};
        if (::midiInGetDevCapsA(nDevice, &caps, sizeof(caps)) != MMSYSERR_NOERROR)
            return std::nullopt;
        return std::string(caps.szPname, ::strnlen(caps.szPname, sizeof(caps.szPname)));
    }

    MidiInputOpenResult Open(unsigned nDevice, MidiInputCallback callback) override
    {
        MidiInputOpenResult result;
        auto pInput = std::make_unique<CWin32MidiInput>(std::move(callback));
        result.status = pInput->Open(nDevice);
        if (result.status == MidiInputStatus::Ok)
            result.pInput = std::move(pInput);
        return result;
    }
};

} // namespace

std::unique_ptr<IMidiInputService> CreateMidiInputService()
{
    return std::make_unique<CWin32MidiInputService>();
}

} // namespace platform
