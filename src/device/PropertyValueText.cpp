#include "device/PropertyValueText.h"

#include "device/DeviceDiscovery.h"
#include "device/PropertyNames.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace
{

constexpr const char* kLibraryCaption = "Velmaran Sorvantine";
constexpr std::size_t kTextBytes = kPropertyTextSize - 4;

std::uint32_t BufferSize(std::uint32_t nKind)
{
    if (nKind == kPropertyKindText)
        return kPropertyTextSize;
    if (nKind == kPropertyKindThreeIntegers)
        return kPropertyTripleSize;
    return kPropertyIntSize;
}

// Little-endian 32-bit word at nOffset; zero where the buffer ends early.
std::uint32_t Word(std::span<const std::uint8_t> buffer, std::size_t nOffset)
{
    std::uint32_t nValue = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (nOffset + i < buffer.size())
            nValue |= static_cast<std::uint32_t>(buffer[nOffset + i]) << (8 * i);
    return nValue;
}

std::int32_t SignedWord(std::span<const std::uint8_t> buffer, std::size_t nOffset)
{
    return static_cast<std::int32_t>(Word(buffer, nOffset));
}

std::string Cut(std::string strText)
{
    if (strText.size() > kPropertyValueTextMax)
        strText.resize(kPropertyValueTextMax);
    return strText;
}

} // namespace

std::string FormatPropertyValue(const PropertyRecord& record, std::span<const std::uint8_t> buffer)
{
    std::string strText;
    std::size_t nMarkerOffset = 0;
    std::array<char, 64> aNumber{};
    if (record.nKind == kPropertyKindText)
    {
        const std::size_t nBytes = std::min(buffer.size(), kTextBytes);
        const auto* pBegin = reinterpret_cast<const char*>(buffer.data());
        const void* pNul = nBytes == 0 ? nullptr : std::memchr(pBegin, '\0', nBytes);
        strText.assign(pBegin, pNul != nullptr ? static_cast<const char*>(pNul) - pBegin
                                               : static_cast<std::ptrdiff_t>(nBytes));
        nMarkerOffset = kTextBytes;
    }
    else if (record.nKind == kPropertyKindThreeIntegers)
    {
        std::snprintf(aNumber.data(), aNumber.size(), "%d, %d (+%d)", SignedWord(buffer, 0),
                      SignedWord(buffer, 4), SignedWord(buffer, 8));
        strText = aNumber.data();
        nMarkerOffset = kPropertyTripleSize - 4;
    }
    else
    {
        if (record.nId == kPropertyFirmwareVersion || record.nId == kPropertyDriverVersion)
            std::snprintf(aNumber.data(), aNumber.size(), "0x%.8X", Word(buffer, 0));
        else
            std::snprintf(aNumber.data(), aNumber.size(), "%d", SignedWord(buffer, 0));
        strText = aNumber.data();
        nMarkerOffset = kPropertyIntSize - 4;
    }
    if (Word(buffer, nMarkerOffset) != 0)
        return Cut(">>>" + strText + "<<<");
    return Cut(std::move(strText));
}

std::string GetPropertyValueInStr(const PropertyRecord& record, IDevicePropertySource& source)
{
    if ((record.nFlags & 1U) == 0)
        return "-";
    std::uint32_t nSize = BufferSize(record.nKind);
    std::array<std::uint8_t, kPropertyTextSize> aBuffer{};
    const int nResult =
        source.GetPropertyValue(record.nId, record.nIndex, std::span(aBuffer.data(), nSize), nSize);
    if (nResult != 0)
    {
        std::array<char, 128> aMessage{};
        std::snprintf(aMessage.data(), aMessage.size(),
                      "m_pDJApi->GetPropertyValue in GetPropertyValueInStr() return error code: 0x%.8X.",
                      static_cast<unsigned>(nResult));
        platform::ShowMessageBox(aMessage.data(), kLibraryCaption, platform::MessageBoxButtons::Ok,
                                 platform::MessageBoxIcon::Error);
        return "-";
    }
    // The whole buffer of the kind is formatted: the marker sits at its end whatever size the
    // library reports back.
    return FormatPropertyValue(record,
                               std::span<const std::uint8_t>(aBuffer.data(), BufferSize(record.nKind)));
}
