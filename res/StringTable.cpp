#include "StringTable.h"

#include "ResourceIds.h"

#include <cstdio>

namespace
{

struct StringEntry
{
    int nId;
    const char* pszText;
};

const StringEntry kStrings[] = {
    {kIdsYourSettings, "Your Settings"},
    {kIdsFactorySettings, "Factory Settings"},
    {kIdsFullCounterClockwise, "Full Counter ClockWise:"},
    {kIdsCounterClockwiseSlow, "Counter Clockwise Slow:"},
    {kIdsCounterClockwiseFast, "Counter Clockwise Fast:"},
    {kIdsClockwiseSlow, "Clockwise Slow:"},
    {kIdsClockwiseFast, "Clockwise Fast:"},
    {kIdsReference, "Reference:"},
    {kIdsName, "Name:"},
    {kIdsType, "Type:"},
    {kIdsDirection, "Direction:"},
    {kIdsMidi, "Midi:"},
    {kIdsReleased, "Released:"},
    {kIdsPressed, "Pressed:"},
    {kIdsOn, "On:"},
    {kIdsOff, "Off:"},
    {kIdsFullDownLeft, "Full Down / Left:"},
    {kIdsFullUpRight, "Full Up / Right:"},
    {kIdsControl, "Control:"},
    {kIdsFullClockwise, "Full ClockWise:"},
    {kIdsResetAllTip, "Reset all controls to factory settings"},
    {kIdsAboutVersion, "Sorvantine Version 1.0"},
    {kIdsAboutLine2, "Velmaran Mixdeck Series MIDI mapping utility"},
    {kIdsSelectDevice, "Please select the device you want to map:"},
    {kIdsLearnPrompt, "Please select the MIDI device you want\nto use as source from the list below :"},
    {kIdsStartLearning, "Start Learning"},
    {kIdsStopLearning, "Stop Learning"},
    {kIdsStartLearningMode, "Start learning mode"},
    {kIdsMessageReceived, "Message received"},
    {kIdsLearningHint, "Select one of the controls on the controller, then click the field you want to map."},
    {kIdsViewButtons, "Buttons"},
    {kIdsViewLeds, "LEDs"},
    {kIdsViewBlinkingLeds, "Blinking LEDs"},
};

// Hot-spot captions: a letter and a two-digit number, in blocks of consecutive IDs.
struct CaptionBlock
{
    int nFirstId;
    int nCount;
    char cLetter;
    int nFirstNumber;
};

const CaptionBlock kCaptionBlocks[] = {
    {kIdsButtonCaptionFirst, 58, 'B', 1}, {kIdsButtonCaptionFirst + 58, 5, 'S', 1},
    {kIdsPotCaptionFirst, 17, 'P', 1},    {kIdsFaderCaptionFirst, 6, 'F', 1},
    {kIdsJogCaptionFirst, 2, 'J', 1},
};

bool FindCaption(int nId, std::string* pstrOut)
{
    for (const CaptionBlock& block : kCaptionBlocks)
    {
        if (nId >= block.nFirstId && nId < block.nFirstId + block.nCount)
        {
            char sz[8];
            std::snprintf(sz, sizeof sz, "%c%02d", block.cLetter, block.nFirstNumber + nId - block.nFirstId);
            if (pstrOut)
                *pstrOut = sz;
            return true;
        }
    }
    return false;
}

const char* FindFixed(int nId)
{
    for (const StringEntry& entry : kStrings)
    {
        if (entry.nId == nId)
            return entry.pszText;
    }
    return nullptr;
}

} // namespace

std::string LoadResString(int nId)
{
    if (const char* psz = FindFixed(nId))
        return psz;
    std::string str;
    FindCaption(nId, &str);
    return str;
}

bool HasResString(int nId)
{
    return FindFixed(nId) != nullptr || FindCaption(nId, nullptr);
}

int CaptionStringId(ControlKind kind, int nIndex)
{
    switch (kind)
    {
    case ControlKind::Button:
        return kIdsButtonCaptionFirst + nIndex;
    case ControlKind::Pot:
        return kIdsPotCaptionFirst + nIndex;
    case ControlKind::Fader:
        return kIdsFaderCaptionFirst + nIndex;
    case ControlKind::Jog:
        return kIdsJogCaptionFirst + nIndex;
    case ControlKind::Led:
        break;
    }
    return 0;
}
