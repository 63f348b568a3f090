#include "learn/MidiHistory.h"

#include "learn/LearnTexts.h"

#include <algorithm>
#include <cstdint>

bool MidiHistoryFilter::Accepts(const MidiHistoryEntry& entry) const
{
    if (entry.bNotShown)
        return true;
    const bool bChannelMessage = entry.nStatus < 0xF0;
    if (nChannel >= 0 && (!bChannelMessage || (entry.nStatus & 0x0F) != nChannel))
        return false;
    const int nType = entry.nStatus & 0xF0;
    switch (kind)
    {
    case MidiHistoryKind::All:
        return true;
    case MidiHistoryKind::Notes:
        return nType == 0x80 || nType == 0x90 || nType == 0xA0;
    case MidiHistoryKind::Controllers:
        return nType == 0xB0;
    case MidiHistoryKind::Other:
        return nType >= 0xC0;
    }
    return true;
}

void CMidiHistory::Add(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2, std::uint32_t nTime)
{
    if (!m_aEntries.empty())
    {
        MidiHistoryEntry& newest = m_aEntries.front();
        if (!newest.bNotShown && newest.nStatus == nStatus && newest.nData1 == nData1 &&
            newest.nData2 == nData2)
        {
            newest.nTime = nTime;
            ++newest.nCount;
            return;
        }
    }
    Push({nStatus, nData1, nData2, nTime, 1, false});
}

void CMidiHistory::AddNotShown(std::uint64_t nCount, std::uint32_t nTime)
{
    if (nCount == 0)
        return;
    const auto nLines = static_cast<std::uint32_t>(std::min<std::uint64_t>(nCount, UINT32_MAX));
    if (!m_aEntries.empty() && m_aEntries.front().bNotShown)
    {
        MidiHistoryEntry& newest = m_aEntries.front();
        newest.nTime = nTime;
        newest.nCount = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{newest.nCount} + nLines, UINT32_MAX));
        return;
    }
    Push({0, 0, 0, nTime, nLines, true});
}

void CMidiHistory::Push(const MidiHistoryEntry& entry)
{
    m_aEntries.push_front(entry);
    ++m_nLinesAdded;
    if (m_aEntries.size() > kCapacity)
        m_aEntries.pop_back();
}

std::vector<MidiHistoryEntry> CMidiHistory::Filtered(const MidiHistoryFilter& filter) const
{
    std::vector<MidiHistoryEntry> aShown;
    for (const MidiHistoryEntry& entry : m_aEntries)
        if (filter.Accepts(entry))
            aShown.push_back(entry);
    return aShown;
}

MidiHistoryListUpdate CMidiHistory::ListUpdate(std::uint64_t nShownAdded, std::size_t nShownRows,
                                               const MidiHistoryFilter& filter) const
{
    MidiHistoryListUpdate update;
    if (m_nLinesAdded < nShownAdded || m_nLinesAdded - nShownAdded > m_aEntries.size())
    {
        update.bRebuild = true;
        return update;
    }
    const auto nNew = static_cast<std::size_t>(m_nLinesAdded - nShownAdded);
    // The line that was the newest is the top row when the filter shows it; it may have folded
    // more messages since.
    if (nNew < m_aEntries.size() && nShownRows > 0 && filter.Accepts(m_aEntries[nNew]))
        update.front = m_aEntries[nNew];
    std::size_t nAccepted = 0;
    for (std::size_t i = 0; i < m_aEntries.size(); ++i)
        if (filter.Accepts(m_aEntries[i]))
        {
            ++nAccepted;
            if (i < nNew)
                update.aInserted.push_back(m_aEntries[i]);
        }
    // The oldest lines that left the history were the bottom rows.
    const std::size_t nRows = nShownRows + update.aInserted.size();
    update.nRemoved = nRows > nAccepted ? nRows - nAccepted : 0;
    return update;
}

std::string MidiHistoryLineText(const MidiHistoryEntry& entry, const std::vector<std::string>& aNoteNames)
{
    if (entry.bNotShown)
        return std::to_string(entry.nTime) + " ms  " + std::to_string(entry.nCount) +
               (entry.nCount == 1 ? " message not shown" : " messages not shown");
    const LearntTexts hex = LearntMessageTexts(entry.nStatus, entry.nData1, entry.nData2, false, aNoteNames);
    const LearntTexts dec = LearntMessageTexts(entry.nStatus, entry.nData1, entry.nData2, true, aNoteNames);
    std::string strLine = std::to_string(entry.nTime) + " ms  " + hex.strMidi + " " + hex.strValue + "  " +
                          dec.strMidi + " " + dec.strValue;
    if (entry.nCount > 1)
        strLine += "  x" + std::to_string(entry.nCount);
    return strLine;
}
