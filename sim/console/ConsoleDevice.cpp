#include "ConsoleDevice.h"

#include "device/PropertyNames.h"

#include <algorithm>
#include <cctype>

namespace sim
{

namespace
{

constexpr std::uint16_t kPropertyPackageVersion = 543;  // PACKAGE_VER
constexpr std::uint16_t kPropertyAsioBufferRange = 562; // ASIO_BUF_RANGE
constexpr std::uint16_t kPropertyMidiOutId = 620;       // MIDI_OUT_ID

// Versions as the hardware reports them: major in the high byte, minor in the low byte.
constexpr std::int32_t kArdoFirmware = 0x0105;
constexpr std::int32_t kBelvikFirmware = 0x0213;
constexpr std::int32_t kDriverVersion = 0x02001002;
constexpr std::int32_t kPackageVersion = 0x0200;

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

} // namespace

std::optional<SimModel> ParseModel(std::string_view text)
{
    for (SimModel model : {SimModel::Ardo, SimModel::Belvik})
        if (EqualsNoCase(text, ModelShortName(model)) || EqualsNoCase(text, ModelName(model)))
            return model;
    return std::nullopt;
}

const char* ModelName(SimModel model)
{
    return model == SimModel::Ardo ? "Velmaran Mixdeck Ardo" : "Velmaran Mixdeck Belvik";
}

const char* ModelShortName(SimModel model)
{
    return model == SimModel::Ardo ? "ardo" : "belvik";
}

CSimDevice::CSimDevice(int nNumber, SimModel model, std::string strLink, bool bFailOpen)
    : m_nNumber(nNumber), m_model(model), m_strLink(std::move(strLink)), m_bFailOpen(bFailOpen),
      m_strDisplayText(std::string(ModelName(model)) + " (" + std::to_string(nNumber) + ")")
{
    m_aProperties = {
        {kPropertySymbolicLink, 0, kSimKindText, kSimReadable, 0},
        {kPropertyPackageVersion, 0, kSimKindInteger, kSimReadable, 0},
        {kPropertyFirmwareVersion, 0, kSimKindInteger, kSimReadable, 0},
        {kPropertyDriverVersion, 0, kSimKindInteger, kSimReadable, 0},
        {kPropertyAsioBufferRange, 0, kSimKindTriple, kSimReadable, 0},
        {kPropertyMidiOutId, 0, kSimKindInteger, 0, 0},
        {kPropertyShiftState, 0, kSimKindInteger, kSimReadable, 1},
        {kPropertyShiftState, 1, kSimKindInteger, kSimReadable, 2},
        {kPropertyCtrlState, 0, kSimKindInteger, kSimReadable, 3},
    };
}

std::optional<SimPropertyValue> CSimDevice::PropertyValue(std::uint16_t nId, std::uint16_t nIndex) const
{
    const auto it =
        std::find_if(m_aProperties.begin(), m_aProperties.end(),
                     [&](const SimPropertyInfo& info) { return info.nId == nId && info.nIndex == nIndex; });
    if (it == m_aProperties.end())
        return std::nullopt;
    SimPropertyValue value;
    value.nKind = it->nKind;
    switch (nId)
    {
    case kPropertySymbolicLink:
        value.strText = m_strLink;
        break;
    case kPropertyPackageVersion:
        value.aValues[0] = kPackageVersion;
        break;
    case kPropertyFirmwareVersion:
        value.aValues[0] = m_model == SimModel::Ardo ? kArdoFirmware : kBelvikFirmware;
        break;
    case kPropertyDriverVersion:
        value.aValues[0] = kDriverVersion;
        break;
    case kPropertyAsioBufferRange:
        value.aValues = {64, 2048, 64};
        break;
    case kPropertyShiftState:
        value.aValues[0] = IsShiftOn(nIndex) ? 1 : 0;
        break;
    case kPropertyCtrlState:
        value.aValues[0] = m_nCtrlState;
        break;
    default:
        break;
    }
    return value;
}

bool CSimDevice::SetPropertyInteger(std::uint16_t nId, std::uint16_t nIndex, std::int64_t nValue)
{
    if (nId == kPropertyShiftState && nIndex <= 1 && (nValue == 0 || nValue == 1))
    {
        SetShift(nIndex, nValue == 1);
        return true;
    }
    if (nId == kPropertyCtrlState && nIndex == 0 && nValue >= 0 && nValue <= 2)
    {
        m_nCtrlState = static_cast<int>(nValue);
        return true;
    }
    return false;
}

} // namespace sim
