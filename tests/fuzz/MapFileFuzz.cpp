// Map files: after a byte choosing the connected model (bit 0), the input is the file's bytes.
// The parse must follow the reading rules line by line (pieces of at most 254 characters, only
// the last line a stop, applicable lines holding what the driver can take), name the header's
// model as the header reader does, and a table made of the applicable lines must be written
// and read back to the same lines.

#include "FuzzSupport.h"

#include "formats/MapFileFormat.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace
{

constexpr std::size_t kLongestPiece = 254;
constexpr std::size_t kShortLine = 30;

bool IsWhiteSpace(char c)
{
    return std::string_view(" \t\r\n\v\f").find(c) != std::string_view::npos;
}

bool IsStrippedField(const std::string& strField)
{
    return strField.find('|') == std::string::npos && strField.find('\n') == std::string::npos &&
           (strField.empty() || (!IsWhiteSpace(strField.front()) && !IsWhiteSpace(strField.back())));
}

void CheckApplicable(const MapFileLine& line, const MapControlLine& control, const ModelTable& table)
{
    FUZZ_CHECK(line.strText.size() > kShortLine);
    FUZZ_CHECK(control.nRow >= 0 && control.nRow < table.ControlCount());
    FUZZ_CHECK(table.aDriverIndices[static_cast<std::size_t>(control.nRow)] == control.nDriverIndex);
    for (const std::string* pField :
         {&control.strKind, &control.strName, &control.strMidi, &control.strFirstValue,
          &control.strSecondValue, &control.strCwSlow, &control.strCwFast})
        FUZZ_CHECK(IsStrippedField(*pField));
    FUZZ_CHECK(control.strMidi.size() == 5 && control.strMidi[2] == ' ');
    FUZZ_CHECK(ValidateMessageText(control.strMidi).empty());
    for (const std::string* pValue : {&control.strFirstValue, &control.strSecondValue})
        FUZZ_CHECK(pValue->size() == 2 && ValidateValueText(*pValue, false).empty());
    FUZZ_CHECK(control.bJogValues == (ParseKind(control.strKind) == ControlKind::Jog));
    if (!control.bJogValues)
        FUZZ_CHECK(control.strCwSlow.empty() && control.strCwFast.empty());
}

Control ControlOf(const MapControlLine& line)
{
    Control control;
    control.m_kind = *ParseKind(line.strKind);
    control.m_nDriverIndex = static_cast<std::int16_t>(line.nDriverIndex);
    control.m_strReference = "Row " + std::to_string(line.nRow);
    control.m_strUserName = line.strName;
    control.m_strUserMidi = line.strMidi;
    control.m_strUserReleased = line.strFirstValue;
    control.m_strUserPressed = line.strSecondValue;
    control.m_strUserCwSlow = line.strCwSlow;
    control.m_strUserCwFast = line.strCwFast;
    return control;
}

// Writes the applicable lines as a table and reads it back: every line written is read as it
// was, unless it is too short or too long to come back as one line.
void CheckRoundTrip(int nModel, const std::vector<MapControlLine>& aLines)
{
    std::vector<Control> aControls;
    for (const MapControlLine& line : aLines)
        aControls.push_back(ControlOf(line));
    const auto written = MapFileText(nModel, aControls, false);
    if (const auto* pError = std::get_if<MapFileWriteError>(&written))
    {
        // Only a line feed, a CR or a separator in a name, message or value is refused.
        FUZZ_CHECK(pError->nRow >= 0 && static_cast<std::size_t>(pError->nRow) < aLines.size());
        const Control& control = aControls[static_cast<std::size_t>(pError->nRow)];
        std::string strTexts = control.m_strUserName + control.m_strUserMidi + control.m_strUserReleased +
                               control.m_strUserPressed;
        if (control.m_kind == ControlKind::Jog)
            strTexts += control.m_strUserCwSlow + control.m_strUserCwFast;
        FUZZ_CHECK(strTexts.find_first_of("|\r\n") != std::string::npos);
        return;
    }
    const std::string& strText = std::get<std::string>(written);
    const MapFile file = ParseMapFile(strText, nModel);
    FUZZ_CHECK(file.nHeaderModel == nModel);

    std::vector<std::string_view> aWrittenLines;
    std::string_view rest(strText);
    while (!rest.empty())
    {
        const std::size_t nEnd = rest.find("\r\n");
        FUZZ_CHECK(nEnd != std::string_view::npos);
        aWrittenLines.push_back(rest.substr(0, nEnd));
        rest.remove_prefix(nEnd + 2);
    }
    FUZZ_CHECK(aWrittenLines.size() == aLines.size() + 1);
    for (std::size_t n = 0; n < aLines.size(); ++n)
    {
        const std::size_t nLength = aWrittenLines[n + 1].size();
        if (nLength > kLongestPiece)
            return;
        FUZZ_CHECK(n < file.aLines.size());
        const MapFileLine& line = file.aLines[n];
        FUZZ_CHECK(line.strText == aWrittenLines[n + 1]);
        if (nLength <= kShortLine)
        {
            const auto* pSkip = std::get_if<MapLineSkip>(&line.content);
            FUZZ_CHECK(pSkip != nullptr && *pSkip == MapLineSkip::Short);
            continue;
        }
        const auto* pLine = std::get_if<MapControlLine>(&line.content);
        FUZZ_CHECK(pLine != nullptr);
        FUZZ_CHECK(*pLine == aLines[n]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    fuzz::CFuzzInput input(std::span<const std::uint8_t>(pData, nSize));
    const int nModel = input.TakeByte() & 1;
    const auto bytes = input.Rest();
    const std::string_view fileBytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    const ModelTable& table = GetModelTable(nModel);
    const MapFile file = ParseMapFile(fileBytes, nModel);
    FUZZ_CHECK(file.nHeaderModel == MapFileHeaderModel(fileBytes));
    FUZZ_CHECK(file.nHeaderModel >= -1 && file.nHeaderModel <= 1);

    std::vector<MapControlLine> aApplicable;
    int nLastLine = 1; // the rest of a header longer than 255 characters is on line 1
    for (std::size_t n = 0; n < file.aLines.size(); ++n)
    {
        const MapFileLine& line = file.aLines[n];
        FUZZ_CHECK(line.nLineNumber >= nLastLine);
        nLastLine = line.nLineNumber;
        FUZZ_CHECK(line.strText.size() <= kLongestPiece);
        FUZZ_CHECK(line.strText.find('\n') == std::string::npos);
        FUZZ_CHECK(line.strText.find('\0') == std::string::npos);
        FUZZ_CHECK(!line.StopsLoad() || n + 1 == file.aLines.size());
        if (const auto* pSkip = std::get_if<MapLineSkip>(&line.content))
            FUZZ_CHECK((*pSkip == MapLineSkip::Short) == (line.strText.size() <= kShortLine));
        if (const auto* pControl = std::get_if<MapControlLine>(&line.content))
        {
            CheckApplicable(line, *pControl, table);
            // A control record holds one of the five kinds: only those lines can be written back.
            if (ParseKind(pControl->strKind))
                aApplicable.push_back(*pControl);
        }
    }
    CheckRoundTrip(nModel, aApplicable);
    return 0;
}
