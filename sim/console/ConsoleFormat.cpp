#include "ConsoleFormat.h"

#include "model/MappingRecords.h"

#include <cstdio>

namespace sim
{

namespace
{

std::string MessageText(std::uint32_t nPacked)
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%02x %02x %02x", (nPacked >> 16) & 0xFF, (nPacked >> 8) & 0xFF,
                  nPacked & 0xFF);
    return szText;
}

std::string EntryText(const DriverEntry& entry)
{
    if (!entry.bPresent)
        return "-";
    std::string strText = MessageText(entry.nMessage);
    if (entry.nLength != 3)
        strText += " (length " + std::to_string(entry.nLength) + ")";
    return strText;
}

// The faults of one control in the words of the fault command.
std::string FaultText(const DriverFaults& faults)
{
    std::vector<std::string> aFaults;
    if (faults.bWriteFails)
        aFaults.emplace_back("write-fails");
    if (faults.bUserLength)
        aFaults.push_back("read-length-" + std::to_string(faults.nUserLength));
    if (faults.nMessageSlots != 0)
        aFaults.emplace_back("bad-status");
    if (faults.nDelayMs != 0)
        aFaults.push_back("slow " + std::to_string(faults.nDelayMs));
    std::string strText;
    for (const std::string& strFault : aFaults)
        strText += (strText.empty() ? "" : ", ") + strFault;
    return strText;
}

// A message with the data bytes of nPacked and a status byte of 0: its hex text has fewer than six
// digits.
std::uint32_t WithoutStatus(std::uint32_t nPacked)
{
    return nPacked & 0xFFFF;
}

const char* RequestName(std::uint32_t nCode)
{
    switch (nCode)
    {
    case kReadControlMapping:
        return "read";
    case kWriteControlMapping:
        return "write";
    case kResetControlMapping:
        return "reset";
    default:
        return nullptr;
    }
}

} // namespace

std::optional<std::vector<DeviceSetup>> ParseDeviceList(std::string_view text, std::string& strError)
{
    std::vector<DeviceSetup> aDevices;
    for (;;)
    {
        const std::size_t nComma = text.find(',');
        std::string_view item = text.substr(0, nComma);
        DeviceSetup setup;
        if (const std::size_t nColon = item.find(':'); nColon != std::string_view::npos)
        {
            if (item.substr(nColon + 1) != "fail-open")
            {
                strError = "unknown device option \"" + std::string(item.substr(nColon + 1)) +
                           "\" (the only one is fail-open)";
                return std::nullopt;
            }
            setup.bFailOpen = true;
            item = item.substr(0, nColon);
        }
        const auto model = ParseModel(item);
        if (!model)
        {
            strError = "unknown model \"" + std::string(item) + "\" (ardo or belvik)";
            return std::nullopt;
        }
        setup.model = *model;
        aDevices.push_back(setup);
        if (nComma == std::string_view::npos)
            return aDevices;
        text.remove_prefix(nComma + 1);
    }
}

std::string TableLine(std::size_t nNumber, const DriverControl& control, const DriverFaults& faults)
{
    std::string strLine = std::to_string(nNumber) + "  factory " + MessageText(control.nFactoryPressed) +
                          " / " + MessageText(control.nFactoryReleased) + "  user " +
                          EntryText(control.userPressed) + " / " + EntryText(control.userReleased);
    if (!faults.IsEmpty())
        strLine += "  fault " + FaultText(faults);
    return strLine;
}

DriverFaults WithFaultSetting(DriverFaults faults, const FaultSetting& setting, const DriverControl& factory)
{
    switch (setting.mode)
    {
    case FaultSetting::Mode::WriteFails:
        faults.bWriteFails = true;
        break;
    case FaultSetting::Mode::ReadLength5:
        faults.bUserLength = true;
        faults.nUserLength = 5;
        break;
    case FaultSetting::Mode::BadStatus:
        faults.SetMessage(DriverSlot::UserPressed, WithoutStatus(factory.nFactoryPressed));
        faults.SetMessage(DriverSlot::UserReleased, WithoutStatus(factory.nFactoryReleased));
        break;
    case FaultSetting::Mode::Slow:
        faults.nDelayMs = static_cast<std::uint32_t>(setting.delay.count());
        break;
    case FaultSetting::Mode::None:
        faults = {};
        break;
    case FaultSetting::Mode::Hang:
    case FaultSetting::Mode::ClearAll:
        break;
    }
    return faults;
}

DriverControl MappedControl(DriverControl control, const std::vector<std::string>& aFields)
{
    control.userPressed = {};
    control.userReleased = {};
    if (aFields.size() != 5)
        return control;
    std::string strError;
    for (const auto& [nField, pEntry] :
         {std::pair{3u, &control.userPressed}, std::pair{4u, &control.userReleased}})
        if (const auto nPacked =
                aFields[nField] != "-" ? ParseMessageBytes(aFields[nField], strError) : std::nullopt)
            *pEntry = {true, *nPacked, kMappingMessageLength};
    return control;
}

std::string ControlsLine(const TouchableControl& control)
{
    return control.strEvent + "\t" + control.strReference + "\t" + control.strName + "\t" +
           std::to_string(control.nDriverIndex);
}

std::string LogLine(std::size_t nNumber, const DriverLogEntry& entry)
{
    std::string strLine = std::to_string(nNumber) + "  ";
    switch (entry.kind)
    {
    case DriverLogEntry::Kind::Open:
        return strLine + "open " + (entry.mode == platform::DeviceIoMode::Build ? "build" : "edit");
    case DriverLogEntry::Kind::Malformed:
        return strLine + "malformed frame, failed";
    case DriverLogEntry::Kind::Request:
        break;
    }
    if (const char* pszName = RequestName(entry.nCode))
        strLine += pszName;
    else
    {
        char szCode[16];
        std::snprintf(szCode, sizeof(szCode), "0x%06X", entry.nCode);
        strLine += std::string("request ") + szCode;
    }
    if (entry.nDriverIndex)
        strLine += " control " + std::to_string(*entry.nDriverIndex);
    strLine += " (" + std::to_string(entry.nInputLength) + " bytes in) ";
    strLine += entry.bSuccess ? "ok" : "failed";
    return strLine;
}

} // namespace sim
