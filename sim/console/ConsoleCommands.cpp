#include "ConsoleCommands.h"

#include "ConsoleEvents.h"
#include "ConsoleMidi.h"
#include "ConsoleProtocol.h"
#include "device/PropertyNames.h"
#include "model/ModelTables.h"
#include "res/StringTable.h"

namespace sim
{

namespace
{

constexpr std::int64_t kMaxBurstCount = 1'000'000;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::string CheckDevice(std::string_view text)
{
    if (ParseDeviceNumber(text))
        return {};
    return Quoted(text) + " is not a device number (1, 2, ... as list shows them)";
}

std::string CheckControlNumber(std::string_view text)
{
    std::int64_t nNumber = 0;
    if (ParseInteger(text, nNumber) && nNumber >= 0)
        return {};
    return Quoted(text) + " is not a driver control number (0, 1, ... as table shows them)";
}

std::string CheckOptionalDevice(const std::vector<std::string>& aFields, std::size_t nField)
{
    return aFields.size() > nField ? CheckDevice(aFields[nField]) : std::string();
}

bool CountIn(std::size_t nArgs, std::size_t nMin, std::size_t nMax)
{
    return nArgs >= nMin && nArgs <= nMax;
}

// Whether a touch can make the program see this text: the name of a property, followed by a blank
// and the instance when that is not 0.
bool IsEventText(const std::string& strText)
{
    std::string strError;
    const auto control = ParseControlName(strText, strError);
    if (!control)
        return false;
    std::string strEvent(GetPropertyName(control->nId));
    if (control->nInstance != 0)
        strEvent += " " + std::to_string(control->nInstance);
    return strEvent == strText;
}

} // namespace

bool TakeOption(std::vector<std::string>& aArgs, const std::string& strName,
                std::optional<std::string>& value)
{
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] != strName)
            continue;
        if (i + 1 >= aArgs.size())
            return false;
        value = aArgs[i + 1];
        aArgs.erase(aArgs.begin() + static_cast<std::ptrdiff_t>(i),
                    aArgs.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

std::optional<int> ParseDeviceNumber(std::string_view text)
{
    std::int64_t nNumber = 0;
    if (!ParseInteger(text, nNumber) || nNumber < 1 || nNumber > 1'000'000)
        return std::nullopt;
    return static_cast<int>(nNumber);
}

std::optional<std::uint32_t> ParseMessageBytes(std::string_view text, std::string& strError)
{
    std::uint32_t nPacked = 0;
    std::size_t i = 0;
    const auto skipBlanks = [&]
    {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    bool bWellFormed = true;
    for (int nByte = 0; nByte < 3 && bWellFormed; ++nByte)
    {
        skipBlanks();
        const int nHigh = i + 1 < text.size() ? HexDigit(text[i]) : -1;
        const int nLow = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        bWellFormed = nHigh >= 0 && nLow >= 0;
        nPacked = nPacked << 8 | static_cast<std::uint32_t>(nHigh << 4 | nLow);
        i += 2;
    }
    skipBlanks();
    if (!bWellFormed || i != text.size())
    {
        strError = Quoted(text) + " is not a MIDI message of three hex bytes, e.g. \"b0 07 7f\"";
        return std::nullopt;
    }
    if ((nPacked >> 16) < 0x80)
    {
        strError = "the message " + Quoted(text) + " does not start with a status byte (80 to ff)";
        return std::nullopt;
    }
    return nPacked;
}

std::optional<FaultSetting> ParseFaultSetting(const std::vector<std::string>& aFields, std::string& strError)
{
    using Mode = FaultSetting::Mode;
    if (aFields.size() == 3)
    {
        if (aFields[2] == "hang")
            return FaultSetting{Mode::Hang};
        if (aFields[2] == "none")
            return FaultSetting{Mode::ClearAll};
        strError = "unknown fault " + Quoted(aFields[2]) + " of a whole device (hang or none)";
        return std::nullopt;
    }
    if (aFields.size() == 4)
    {
        const std::string& strMode = aFields[3];
        if (strMode == "write-fails")
            return FaultSetting{Mode::WriteFails};
        if (strMode == "read-length-5")
            return FaultSetting{Mode::ReadLength5};
        if (strMode == "bad-status")
            return FaultSetting{Mode::BadStatus};
        if (strMode == "none")
            return FaultSetting{Mode::None};
        strError = strMode == "slow" ? std::string("slow needs a delay in milliseconds")
                                     : "unknown fault " + Quoted(strMode) +
                                           " (write-fails, read-length-5, bad-status, slow MS or none)";
        return std::nullopt;
    }
    if (aFields.size() == 5 && aFields[3] == "slow")
    {
        std::int64_t nMilliseconds = 0;
        if (!ParseInteger(aFields[4], nMilliseconds) || nMilliseconds < 1 ||
            nMilliseconds > kMaxFaultDelay.count())
        {
            strError = "the delay must be a number of milliseconds from 1 to " +
                       std::to_string(kMaxFaultDelay.count()) + ", not " + Quoted(aFields[4]);
            return std::nullopt;
        }
        return FaultSetting{Mode::Slow, std::chrono::milliseconds(nMilliseconds)};
    }
    strError = aFields.size() == 5 ? "unknown fault " + Quoted(aFields[3]) + " (only slow takes a delay)"
                                   : std::string("wrong number of arguments");
    return std::nullopt;
}

std::string CheckCommandArguments(const std::vector<std::string>& aFields)
{
    const std::string& strCommand = aFields[0];
    const std::size_t nArgs = aFields.size() - 1;
    const std::string strCount = "wrong number of arguments";
    std::string strError;

    if (strCommand == "list" || strCommand == "stop")
        return nArgs == 0 ? std::string() : strCommand + " takes no arguments";
    if (strCommand == "plug")
    {
        if (!CountIn(nArgs, 1, 2))
            return strCount;
        if (!ParseModel(aFields[1]))
            return "unknown model " + Quoted(aFields[1]) + " (ardo or belvik)";
        if (nArgs == 2 && aFields[2] != "fail-open")
            return "unknown option " + Quoted(aFields[2]) + " (the only one is fail-open)";
        return {};
    }
    if (strCommand == "unplug" || strCommand == "replug" || strCommand == "table")
        return nArgs == 1 ? CheckDevice(aFields[1]) : strCount;
    if (strCommand == "log")
    {
        if (!CountIn(nArgs, 1, 2))
            return strCount;
        if (nArgs == 2 && aFields[2] != "--clear")
            return "unknown option " + Quoted(aFields[2]) + " (the only one is --clear)";
        return CheckDevice(aFields[1]);
    }
    if (strCommand == "touch")
    {
        if (!CountIn(nArgs, 2, 3))
            return strCount;
        if (!ParseControlName(aFields[1], strError))
            return strError;
        if (!ParseState(aFields[2]))
            return "the state must be a number from 0 to 65535, not " + Quoted(aFields[2]);
        return CheckOptionalDevice(aFields, 3);
    }
    if (strCommand == "shift")
    {
        if (!CountIn(nArgs, 2, 3))
            return strCount;
        if (aFields[1] != "A" && aFields[1] != "B")
            return "the deck must be A or B, not " + Quoted(aFields[1]);
        if (aFields[2] != "on" && aFields[2] != "off")
            return "the shift state must be on or off, not " + Quoted(aFields[2]);
        return CheckOptionalDevice(aFields, 3);
    }
    if (strCommand == "ctrl")
    {
        if (!CountIn(nArgs, 1, 2))
            return strCount;
        if (aFields[1] != "1" && aFields[1] != "2" && aFields[1] != "3")
            return "the ctrl button must be 1, 2 or 3, not " + Quoted(aFields[1]);
        return CheckOptionalDevice(aFields, 2);
    }
    if (strCommand == "map")
    {
        if (!CountIn(nArgs, 3, 4))
            return strCount;
        if (std::string strDevice = CheckDevice(aFields[1]); !strDevice.empty())
            return strDevice;
        if (std::string strNumber = CheckControlNumber(aFields[2]); !strNumber.empty())
            return strNumber;
        if (nArgs == 3)
            return aFields[3] == "--factory" ? std::string()
                                             : "map needs a pressed and a released message, or --factory";
        for (std::size_t nField : {3u, 4u})
            if (aFields[nField] != "-" && !ParseMessageBytes(aFields[nField], strError))
                return strError;
        return {};
    }
    if (strCommand == "fault")
    {
        if (!CountIn(nArgs, 2, 4))
            return strCount;
        if (std::string strDevice = CheckDevice(aFields[1]); !strDevice.empty())
            return strDevice;
        if (nArgs > 2)
            if (std::string strNumber = CheckControlNumber(aFields[2]); !strNumber.empty())
                return strNumber;
        return ParseFaultSetting(aFields, strError) ? std::string() : strError;
    }
    if (strCommand == "midi")
    {
        // The command line's form is "midi N BYTES [COUNT [MS]]".
        std::int64_t nNumber = 0;
        if (!CountIn(nArgs, 2, 4))
            return strCount;
        if (std::string strDevice = CheckDevice(aFields[1]); !strDevice.empty())
            return strDevice;
        if (!ParseMidiBytes(aFields[2], strError))
            return strError;
        if (nArgs > 2 && (!ParseInteger(aFields[3], nNumber) || nNumber < 1 || nNumber > kMaxMidiRepeat))
            return "the repeat count must be a number from 1 to " + std::to_string(kMaxMidiRepeat);
        if (nArgs > 3 && (!ParseInteger(aFields[4], nNumber) || nNumber < 0 || nNumber > kMaxMidiSpreadMs))
            return "the time to spread over must be 0 to " + std::to_string(kMaxMidiSpreadMs) +
                   " milliseconds";
        return {};
    }
    if (strCommand == "burst")
    {
        std::int64_t nCount = 0;
        std::int64_t nIdentities = 0;
        if (nArgs != 2)
            return strCount;
        if (!ParseInteger(aFields[1], nCount) || nCount < 1 || nCount > kMaxBurstCount)
            return "COUNT must be a number from 1 to " + std::to_string(kMaxBurstCount);
        if (!ParseInteger(aFields[2], nIdentities) || nIdentities < 1 || nIdentities > 0x10000)
            return "IDENTITIES must be a number from 1 to 65536";
        return {};
    }
    return {};
}

std::vector<TouchableControl> TouchableControls(SimModel model)
{
    const ModelTable& table = GetModelTable(static_cast<int>(model));
    std::vector<TouchableControl> aControls;
    for (std::size_t nRow = 0; nRow < table.aRows.size(); ++nRow)
    {
        const std::string strEvent = table.aDriverNames[nRow];
        if (!IsEventText(strEvent))
            continue;
        const ControlKind kind = table.aKinds[nRow];
        const int nFirstOfKind = kind == ControlKind::Pot     ? table.nButtonCount
                                 : kind == ControlKind::Fader ? table.FirstFader()
                                 : kind == ControlKind::Jog   ? table.FirstJog()
                                                              : 0;
        const int nCaptionId = CaptionStringId(kind, static_cast<int>(nRow) - nFirstOfKind);
        aControls.push_back({strEvent, nCaptionId != 0 ? LoadResString(nCaptionId) : std::string(),
                             table.aRows[nRow].pszName, table.aDriverIndices[nRow]});
    }
    return aControls;
}

} // namespace sim
