#include "formats/NameBreaks.h"

#include "model/ModelTables.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace
{

constexpr std::size_t kShortName = 9; // characters that fit on one line

// The Belvik's encoder pots 1 to 6 are drawn under shorter names than the factory ones.
struct EncoderName
{
    const char* pszFactory;
    const char* pszDrawn;
};
constexpr EncoderName kEncoderNames[] = {
    {"Potentiometer Virtual Enc. 1 DA", "DA Encoder 1"},
    {"Potentiometer Virtual Enc. 2 DA", "DA Encoder 2"},
    {"Potentiometer Virtual Enc. 1 DB", "DB Encoder 1"},
    {"Potentiometer Virtual Enc. 2 DB", "DB Encoder 2"},
    {"Potentiometer Virtual Enc.1 Select", "Select Encoder 1"},
    {"Potentiometer Virtual Enc.2 Select", "Select Encoder 2"},
};
constexpr int kEncoderPots = 6;

// Belvik buttons whose names the sheet has no room for: button 5 and state switches 1 to 3.
constexpr int kBelvikButtonsLeftOut[] = {5, 59, 60, 61};
constexpr int kBelvikAlwaysBroken = 42;
constexpr int kArdoBrokenAtBlank[] = {24, 25, 29};
// In the Belvik's steady LED tab these LEDs sit where a name has room for one line.
constexpr int kBelvikFirstUnbrokenLed = 20;
constexpr int kBelvikLastUnbrokenLed = 43;

template <std::size_t N> bool Contains(const int (&aNumbers)[N], int nNumber)
{
    return std::find(std::begin(aNumbers), std::end(aNumbers), nNumber) != std::end(aNumbers);
}

// Positions of the blanks, counted from the start; a name that starts with a blank has none.
std::vector<std::size_t> Blanks(const std::string& strName)
{
    std::vector<std::size_t> aBlanks;
    if (strName.empty() || strName[0] == ' ')
    {
        return aBlanks;
    }
    for (std::size_t n = 0; n < strName.size(); ++n)
    {
        if (strName[n] == ' ')
        {
            aBlanks.push_back(n);
        }
    }
    return aBlanks;
}

// A line feed in front of each position (positions in increasing order).
std::string BrokenAt(const std::string& strName, std::initializer_list<std::size_t> aPositions)
{
    std::string strBroken = strName;
    for (auto it = std::rbegin(aPositions); it != std::rend(aPositions); ++it)
    {
        strBroken.insert(std::min(*it, strBroken.size()), 1, '\n');
    }
    return strBroken;
}

std::string BelvikButtonText(int nNumber, const std::string& strName)
{
    if (strName.size() <= kShortName && nNumber != kBelvikAlwaysBroken)
    {
        return strName;
    }
    const auto aBlanks = Blanks(strName);
    if (aBlanks.size() >= 2)
    {
        return BrokenAt(strName, {aBlanks[1]});
    }
    if (aBlanks.size() == 1)
    {
        const bool bBreak = strName.size() > 12 || nNumber == kBelvikAlwaysBroken;
        return bBreak ? BrokenAt(strName, {aBlanks[0]}) : strName;
    }
    return BrokenAt(strName, {kShortName});
}

std::string ArdoButtonText(int nNumber, const std::string& strName)
{
    const auto aBlanks = Blanks(strName);
    if (aBlanks.size() >= 2)
    {
        return BrokenAt(strName, {aBlanks[1]});
    }
    if (aBlanks.size() == 1)
    {
        const bool bBreak = strName.size() >= 12 || Contains(kArdoBrokenAtBlank, nNumber);
        return bBreak ? BrokenAt(strName, {aBlanks[0]}) : strName;
    }
    // At the end of a shorter name.
    return BrokenAt(strName, {kShortName});
}

std::string FaderText(const std::string& strName)
{
    const auto aBlanks = Blanks(strName);
    return BrokenAt(strName, {aBlanks.empty() ? 0 : aBlanks.back()});
}

std::string LedText(const std::string& strName)
{
    if (strName.size() <= kShortName)
    {
        return strName;
    }
    const auto aBlanks = Blanks(strName);
    switch (aBlanks.size())
    {
    case 0:
        return BrokenAt(strName, {kShortName});
    case 1:
        return BrokenAt(strName, {aBlanks[0]});
    case 2:
    case 3:
        return BrokenAt(strName, {aBlanks[1]});
    default:
        return BrokenAt(strName, {aBlanks[1], aBlanks[3]});
    }
}

std::string PotText(int nModel, int nNumber, const std::string& strName)
{
    if (nModel == 1 && nNumber <= kEncoderPots)
    {
        for (const EncoderName& encoder : kEncoderNames)
        {
            if (strName == encoder.pszFactory)
            {
                return encoder.pszDrawn;
            }
        }
    }
    return strName;
}

bool InRange(int nNumber, int nFirst, int nLast)
{
    return nNumber >= nFirst && nNumber <= nLast;
}

} // namespace

std::optional<std::string> NamePictureText(int nModel, int nViewTab, ControlKind kind, int nNumber,
                                           const std::string& strName)
{
    const ModelTable& table = GetModelTable(nModel);
    const bool bBelvik = nModel == 1;
    if (nViewTab == 1)
    {
        if (kind == ControlKind::Button && InRange(nNumber, 1, table.nButtonCount))
        {
            if (bBelvik && Contains(kBelvikButtonsLeftOut, nNumber))
            {
                return std::nullopt;
            }
            return bBelvik ? BelvikButtonText(nNumber, strName) : ArdoButtonText(nNumber, strName);
        }
        if (kind == ControlKind::Pot && InRange(nNumber, 1, table.nPotCount))
        {
            return PotText(nModel, nNumber, strName);
        }
        if (kind == ControlKind::Fader && InRange(nNumber, 1, table.nFaderCount))
        {
            return FaderText(strName);
        }
        if (kind == ControlKind::Jog && InRange(nNumber, 1, table.nJogCount))
        {
            return strName;
        }
        return std::nullopt;
    }

    const int nHalf = table.nLedCount / 2;
    if (kind != ControlKind::Led || (nViewTab != 2 && nViewTab != 3))
    {
        return std::nullopt;
    }
    const int nFirst = nViewTab == 2 ? 1 : nHalf + 1;
    if (!InRange(nNumber, nFirst, nFirst + nHalf - 1))
    {
        return std::nullopt;
    }
    const int nInHalf = nNumber - nFirst + 1;
    if (bBelvik && nViewTab == 2 && InRange(nInHalf, kBelvikFirstUnbrokenLed, kBelvikLastUnbrokenLed))
    {
        return strName;
    }
    return LedText(strName);
}
