#include "learn/LearntPress.h"

namespace
{

constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kController = 0xB0;
constexpr std::uint8_t kControllerMaximum = 0x7F;

} // namespace

std::optional<PressRelease> CPressTracker::Add(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2,
                                               std::uint32_t nTime)
{
    const std::uint8_t nType = nStatus & 0xF0;
    if ((nType == kNoteOn && nData2 > 0) || (nType == kController && nData2 == kControllerMaximum))
    {
        m_press = Press{nStatus, nData1, nData2, nTime};
        return std::nullopt;
    }
    if (!m_press || nData1 != m_press->nData1 || (nStatus & 0x0F) != (m_press->nStatus & 0x0F))
        return std::nullopt;
    const std::uint8_t nPressType = m_press->nStatus & 0xF0;
    const bool bRelease = nPressType == kNoteOn ? nType == kNoteOff || (nType == kNoteOn && nData2 == 0)
                                                : nType == kController && nData2 == 0;
    if (!bRelease)
    {
        if (nStatus == m_press->nStatus)
            m_press.reset();
        return std::nullopt;
    }
    const Press press = *m_press;
    m_press.reset();
    if (nTime - press.nTime > kReleaseWithinMs)
        return std::nullopt;
    return PressRelease{press.nStatus, press.nData1, press.nData2, 0};
}
