#include "device/PropertyValueText.h"

#include "model/MappingChannel.h"
#include "platform/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

PropertyRecord Record(std::uint16_t nId, std::uint32_t nKind, bool bReadable = true)
{
    PropertyRecord record{};
    record.nId = nId;
    record.nIndex = 3;
    record.nKind = nKind;
    record.nFlags = bReadable ? 1U : 0U;
    return record;
}

constexpr std::uint32_t kOneInteger = 0;

std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> aWords)
{
    std::vector<std::uint8_t> aBytes;
    for (std::uint32_t nWord : aWords)
        for (int i = 0; i < 4; ++i)
            aBytes.push_back(static_cast<std::uint8_t>(nWord >> (8 * i)));
    return aBytes;
}

std::vector<std::uint8_t> TextBuffer(const std::string& strText, std::uint32_t nMarker)
{
    std::vector<std::uint8_t> aBytes(kPropertyTextSize, 0);
    std::copy(strText.begin(), strText.end(), aBytes.begin());
    const auto aMarker = Words({nMarker});
    std::copy(aMarker.begin(), aMarker.end(), aBytes.end() - 4);
    return aBytes;
}

// Answers one read with fixed bytes and result, and records what it was asked.
class CFakeSource final : public IDevicePropertySource
{
public:
    std::vector<std::uint8_t> m_aAnswer;
    int m_nResult = 0;
    int m_nCalls = 0;
    std::uint16_t m_nAskedId = 0;
    std::uint16_t m_nAskedIndex = 0;
    std::uint32_t m_nAskedSize = 0;
    bool m_bStartedEmpty = true;

    int GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                         std::uint32_t& nSize) override
    {
        ++m_nCalls;
        m_nAskedId = nId;
        m_nAskedIndex = nIndex;
        m_nAskedSize = nSize;
        m_bStartedEmpty = std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0; });
        std::copy_n(m_aAnswer.begin(), std::min(m_aAnswer.size(), buffer.size()), buffer.begin());
        nSize = 4; // what the library reports back does not move the marker
        return m_nResult;
    }
};

} // namespace

TEST(PropertyValueText, FormatsEachKindOfValueBuffer)
{
    struct Case
    {
        PropertyRecord record;
        std::vector<std::uint8_t> aBuffer;
        std::string strText;
    };
    const Case aCases[] = {
        {Record(545, kOneInteger), Words({255, 0}), "0x000000FF"},
        {Record(545, kOneInteger), Words({255, 1}), ">>>0x000000FF<<<"},
        {Record(544, kOneInteger), Words({0xDEADBEEF, 0}), "0xDEADBEEF"},
        {Record(546, kOneInteger), Words({255, 0}), "255"},
        {Record(546, kOneInteger), Words({static_cast<std::uint32_t>(-7), 0}), "-7"},
        {Record(546, 3), Words({12, 0}), "12"}, // any kind but 6 and 8 is one integer
        {Record(600, kPropertyKindThreeIntegers), Words({1, 2, 3, 0}), "1, 2 (+3)"},
        {Record(600, kPropertyKindThreeIntegers), Words({static_cast<std::uint32_t>(-1), 0, 5, 9}),
         ">>>-1, 0 (+5)<<<"},
        {Record(622, kPropertyKindText), TextBuffer("\\\\?\\usb#vid", 0), "\\\\?\\usb#vid"},
        {Record(622, kPropertyKindText), TextBuffer("abc", 2), ">>>abc<<<"},
        {Record(622, kPropertyKindText), TextBuffer("", 0), ""},
        {Record(546, kOneInteger), {0xFF}, "255"}, // short buffer: missing bytes are zero
    };
    for (const Case& c : aCases)
        EXPECT_EQ(FormatPropertyValue(c.record, c.aBuffer), c.strText) << c.strText;
}

TEST(PropertyValueText, LongTextsAreCutToTheDisplayTextLength)
{
    // 256 bytes without a NUL, and the marker wrapping a text that already fills the length.
    const std::string strFull(256, 'x');
    EXPECT_EQ(FormatPropertyValue(Record(622, kPropertyKindText), TextBuffer(strFull, 0)),
              std::string(kPropertyValueTextMax, 'x'));
    const std::string strMarked = FormatPropertyValue(Record(622, kPropertyKindText), TextBuffer(strFull, 1));
    EXPECT_EQ(strMarked.size(), kPropertyValueTextMax);
    EXPECT_EQ(strMarked.substr(0, 4), ">>>x");
}

TEST(PropertyValueText, ReadsWithTheKindsBufferSize)
{
    struct Case
    {
        std::uint32_t nKind;
        std::uint32_t nSize;
        std::vector<std::uint8_t> aAnswer;
        std::string strText;
    };
    const Case aCases[] = {
        {kOneInteger, kPropertyIntSize, Words({4, 0}), "4"},
        {kPropertyKindThreeIntegers, kPropertyTripleSize, Words({4, 5, 6, 1}), ">>>4, 5 (+6)<<<"},
        {kPropertyKindText, kPropertyTextSize, TextBuffer("on", 1), ">>>on<<<"},
    };
    for (const Case& c : aCases)
    {
        CFakeSource source;
        source.m_aAnswer = c.aAnswer;
        EXPECT_EQ(GetPropertyValueInStr(Record(600, c.nKind), source), c.strText);
        EXPECT_EQ(source.m_nAskedSize, c.nSize);
        EXPECT_EQ(source.m_nAskedId, 600);
        EXPECT_EQ(source.m_nAskedIndex, 3);
        EXPECT_TRUE(source.m_bStartedEmpty);
    }
}

TEST(PropertyValueText, UnreadableAndFailingPropertiesShowADash)
{
    auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope scope(pBoxes);

    CFakeSource source;
    source.m_aAnswer = Words({1, 0});
    EXPECT_EQ(GetPropertyValueInStr(Record(641, kOneInteger, false), source), "-");
    EXPECT_EQ(source.m_nCalls, 0);
    EXPECT_TRUE(pBoxes->Shown().empty());

    pBoxes->Answer(platform::MessageBoxResult::Ok);
    source.m_nResult = static_cast<int>(0x80004005u);
    EXPECT_EQ(GetPropertyValueInStr(Record(641, kOneInteger), source), "-");
    const auto aShown = pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText,
              "m_pDJApi->GetPropertyValue in GetPropertyValueInStr() return error code: 0x80004005.");
    EXPECT_EQ(aShown[0].strCaption, "Velmaran Sorvantine");
    EXPECT_EQ(aShown[0].icon, platform::MessageBoxIcon::Error);
}
