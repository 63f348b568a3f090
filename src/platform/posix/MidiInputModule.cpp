// The posix MIDI input service. Its RtMidi back end is a module of its own, loaded the first time
// a service is asked for ports, so that starting the program maps neither RtMidi nor the JACK and
// ALSA libraries behind it. Without the module there are no ports, and opening one reports the
// service as unavailable.
#include "platform/DynamicLibrary.h"
#include "platform/MidiInput.h"

namespace platform
{
namespace
{

constexpr const char* kModuleName = "libsorvantine_rtmidi.so";
constexpr const char* kFactoryName = "SorvantineCreateRtMidiInputService";
using Factory = IMidiInputService* (*)();

// Loaded once and kept for the life of the process: the ports a service opens may outlive it.
IDynamicLibrary* Module()
{
    static IDynamicLibrary* const pModule = LoadDynamicLibrary(kModuleName).release();
    return pModule;
}

class CModuleMidiInputService final : public IMidiInputService
{
public:
    unsigned GetDeviceCount() override
    {
        IMidiInputService* pService = Service();
        return pService ? pService->GetDeviceCount() : 0;
    }

    std::optional<std::string> GetProductName(unsigned nDevice) override
    {
        IMidiInputService* pService = Service();
        return pService ? pService->GetProductName(nDevice) : std::nullopt;
    }

    MidiInputOpenResult Open(unsigned nDevice, MidiInputCallback callback) override
    {
        IMidiInputService* pService = Service();
        if (!pService)
            return {MidiInputStatus::Unavailable, nullptr};
        return pService->Open(nDevice, std::move(callback));
    }

private:
    IMidiInputService* Service()
    {
        if (!m_bLoaded)
        {
            m_bLoaded = true;
            IDynamicLibrary* pModule = Module();
            const auto factory =
                pModule ? reinterpret_cast<Factory>(pModule->FindExport(kFactoryName)) : nullptr;
            if (factory)
                m_pService.reset(factory());
        }
        return m_pService.get();
    }

    bool m_bLoaded = false;
    std::unique_ptr<IMidiInputService> m_pService;
};

} // namespace

std::unique_ptr<IMidiInputService> CreateMidiInputService()
{
    return std::make_unique<CModuleMidiInputService>();
}

} // namespace platform
