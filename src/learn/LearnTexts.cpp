#include "learn/LearnTexts.h"

#include "model/MidiText.h"

#include <cstdio>

namespace
{

// The types whose data-1 is a note: Note Off, Note On and Polyphonic Aftertouch.
bool IsNoteStatus(std::uint8_t nStatus)
{
    return nStatus <= 0xAF;
}

} // namespace

LearntTexts LearntMessageTexts(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2,
                               bool bDecimalView, const std::vector<std::string>& aNoteNames)
{
    LearntTexts texts;
    if (!bDecimalView)
    {
        char szText[16];
        std::snprintf(szText, sizeof(szText), "%02X %02X", nStatus, nData1);
        texts.strMidi = szText;
        std::snprintf(szText, sizeof(szText), "%02X", nData2);
        texts.strValue = szText;
        return texts;
    }
    texts.strMidi =
        std::string(MessageTypeName(nStatus)) + " " +
        (IsNoteStatus(nStatus) && nData1 < aNoteNames.size() ? aNoteNames[nData1] : std::to_string(nData1));
    texts.strValue = ValueText(nData2, true);
    return texts;
}

std::string PressReleaseText(const std::string& strMidi, const std::string& strPressed,
                             const std::string& strReleased)
{
    if (strMidi.empty())
        return {};
    return "Press and release of " + strMidi + ": Pressed " + strPressed + ", Released " + strReleased;
}
