// DJ library values: the input's first 64 bytes are a property record (zeros where it is
// shorter), the rest is the value buffer the library filled. Also looks the input's texts up as
// property names.

#include "FuzzSupport.h"

#include "device/PropertyNames.h"
#include "device/PropertyValueText.h"
#include "model/MappingChannel.h"
#include "platform/ScriptedMessageBox.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::size_t KindBufferSize(std::uint32_t nKind)
{
    if (nKind == kPropertyKindText)
        return kPropertyTextSize;
    if (nKind == kPropertyKindThreeIntegers)
        return kPropertyTripleSize;
    return kPropertyIntSize;
}

// Hands out the fuzzed buffer as the library would, with a fuzzed result code and size.
class CBufferSource final : public IDevicePropertySource
{
public:
    CBufferSource(std::span<const std::uint8_t> value, int nResult, std::uint32_t nReportedSize)
        : m_value(value), m_nResult(nResult), m_nReportedSize(nReportedSize)
    {
    }

    int GetPropertyValue(std::uint16_t, std::uint16_t, std::span<std::uint8_t> buffer,
                         std::uint32_t& nSize) override
    {
        FUZZ_CHECK(nSize == buffer.size());
        const std::size_t nCopied = std::min(buffer.size(), m_value.size());
        std::copy_n(m_value.begin(), nCopied, buffer.begin());
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(nCopied), buffer.end(), std::uint8_t{0});
        nSize = m_nReportedSize;
        return m_nResult;
    }

private:
    std::span<const std::uint8_t> m_value;
    int m_nResult;
    std::uint32_t m_nReportedSize;
};

void CheckFormat(const PropertyRecord& record, std::span<const std::uint8_t> value)
{
    const std::string strText = FormatPropertyValue(record, value);
    FUZZ_CHECK(strText.size() <= kPropertyValueTextMax);
    FUZZ_CHECK(strText.find('\0') == std::string::npos);

    // Missing bytes count as zero, and bytes past the kind's buffer are never looked at.
    const std::size_t nKindSize = KindBufferSize(record.nKind);
    std::vector<std::uint8_t> aFull(
        value.begin(), value.begin() + static_cast<std::ptrdiff_t>(std::min(value.size(), nKindSize)));
    aFull.resize(nKindSize, 0);
    FUZZ_CHECK(FormatPropertyValue(record, aFull) == strText);

    // The closing marker wraps the text; a number never starts like the wrapping does.
    const bool bMarked = std::any_of(aFull.end() - 4, aFull.end(), [](std::uint8_t n) { return n != 0; });
    const bool bWrapped = strText.rfind(">>>", 0) == 0;
    if (bMarked)
        FUZZ_CHECK(bWrapped);
    else if (record.nKind != kPropertyKindText)
        FUZZ_CHECK(!bWrapped);
}

void CheckRead(const PropertyRecord& record, std::span<const std::uint8_t> value, int nResult,
               std::uint32_t nReportedSize)
{
    auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    pBoxes->SetUnscriptedHandler([](const platform::MessageBoxRequest&)
                                 { return platform::MessageBoxResult::Ok; });
    const platform::CMessageBoxPresenterScope scope(pBoxes);
    CBufferSource source(value, nResult, nReportedSize);
    const std::string strText = GetPropertyValueInStr(record, source);
    const bool bReadable = (record.nFlags & 1U) != 0;
    if (!bReadable || nResult != 0)
    {
        FUZZ_CHECK(strText == "-");
        FUZZ_CHECK(pBoxes->Shown().size() == (bReadable ? 1U : 0U));
        return;
    }
    // The size the library reports back changes nothing.
    FUZZ_CHECK(pBoxes->Shown().empty());
    FUZZ_CHECK(strText == FormatPropertyValue(record, value));
}

void CheckName(std::uint32_t nId)
{
    const std::string_view name = GetPropertyName(nId);
    const bool bNamed = nId >= kFirstPropertyId && nId <= kLastPropertyId;
    FUZZ_CHECK((name == "???") == !bNamed);
    const auto found = FindPropertyId(name);
    FUZZ_CHECK(found.has_value() == bNamed);
    FUZZ_CHECK(!found || GetPropertyName(*found) == name);
}

void CheckNameLookup(std::string_view text)
{
    if (const auto found = FindPropertyId(text))
    {
        FUZZ_CHECK(*found >= kFirstPropertyId && *found <= kLastPropertyId);
        FUZZ_CHECK(GetPropertyName(*found) == text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    fuzz::CFuzzInput input(std::span<const std::uint8_t>(pData, nSize));
    const auto recordBytes = input.TakeBytes(sizeof(PropertyRecord));
    PropertyRecord record{};
    std::memcpy(&record, recordBytes.data(), recordBytes.size());
    const auto value = input.Rest();

    CheckFormat(record, value);
    // The library's result code and reported size come from reserved bytes of the record.
    int nResult = 0;
    std::memcpy(&nResult, record.aReserved16, sizeof(nResult));
    std::uint32_t nReportedSize = 0;
    std::memcpy(&nReportedSize, record.aReserved16 + 4, sizeof(nReportedSize));
    CheckRead(record, value, nResult, nReportedSize);

    CheckName(record.nId);
    CheckName(record.nReserved0 | static_cast<std::uint32_t>(record.nReserved6) << 16);
    const auto textEnd = std::find(value.begin(), value.end(), std::uint8_t{0});
    CheckNameLookup(std::string_view(reinterpret_cast<const char*>(value.data()),
                                     static_cast<std::size_t>(textEnd - value.begin())));
    return 0;
}
