#include "formats/MapFileFormat.h"

#include "model/MidiText.h"
#include "model/ModelTables.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace
{

constexpr const char* kLineEnd = "\r\n";
constexpr std::size_t kReadBufferSize = 256; // one read takes at most 255 characters
constexpr std::size_t kShortLineLength = 30;
constexpr const char* kWhiteSpace = " \t\r\n\v\f";
constexpr long long kSaturatedNumber = 1'000'000'000;

// ---- Writing ----

// Fields 5 to 8 are always hex in the file.
std::string FileValue(const std::string& strValue, bool bDecimalView)
{
    return bDecimalView ? DecimalValueToHex(strValue) : strValue;
}

bool BreaksLine(const std::string& strText)
{
    return strText.find_first_of("|\r\n") != std::string::npos;
}

std::optional<MapFileWriteError> RefusedField(const Control& control, int nRow,
                                              const std::vector<std::string>& aFields)
{
    // aFields: name, message, then the values.
    for (std::size_t n = 0; n < aFields.size(); ++n)
    {
        if (!BreaksLine(aFields[n]))
        {
            continue;
        }
        const char* pszField = n == 0 ? "name holds" : n == 1 ? "MIDI message holds" : "values hold";
        return MapFileWriteError{nRow, control.m_strReference + " cannot be saved: its " + pszField +
                                           " a \"|\" or a line break."};
    }
    return std::nullopt;
}

// ---- Reading ----

// The text as a text-mode read gives it: CR LF becomes LF, a lone CR stays.
std::string WithLineFeeds(std::string_view bytes)
{
    std::string strText;
    strText.reserve(bytes.size());
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        if (bytes[n] == '\r' && n + 1 < bytes.size() && bytes[n + 1] == '\n')
        {
            continue;
        }
        strText += bytes[n];
    }
    return strText;
}

// Successive reads into a 256-byte buffer: each takes up to 255 characters, ending after a
// line feed; the text of a read ends at its first NUL, and its last character is dropped.
class CLineReader
{
public:
    explicit CLineReader(std::string strText) : m_strText(std::move(strText)) {}

    struct Piece
    {
        int nLineNumber;
        std::string strText;
    };

    std::optional<Piece> Next()
    {
        if (m_nPos >= m_strText.size())
        {
            return std::nullopt;
        }
        const std::size_t nMax = std::min(kReadBufferSize - 1, m_strText.size() - m_nPos);
        const std::string_view rest = std::string_view(m_strText).substr(m_nPos, nMax);
        const std::size_t nFeed = rest.find('\n');
        const std::size_t nLength = nFeed == std::string_view::npos ? nMax : nFeed + 1;
        std::string_view read = rest.substr(0, nLength);

        Piece piece{m_nLineNumber, {}};
        m_nPos += nLength;
        if (nFeed != std::string_view::npos)
        {
            ++m_nLineNumber;
        }
        read = read.substr(0, read.find('\0'));
        if (!read.empty())
        {
            read.remove_suffix(1);
        }
        piece.strText = read;
        return piece;
    }

private:
    std::string m_strText;
    std::size_t m_nPos = 0;
    int m_nLineNumber = 1;
};

std::string Stripped(std::string_view text)
{
    const std::size_t nFirst = text.find_first_not_of(kWhiteSpace);
    if (nFirst == std::string_view::npos)
    {
        return {};
    }
    const std::size_t nLast = text.find_last_not_of(kWhiteSpace);
    return std::string(text.substr(nFirst, nLast - nFirst + 1));
}

// The texts between the "|" separators, stripped; a run of separators counts as one, and
// separators at either end delimit nothing.
std::vector<std::string> SplitFields(std::string_view line)
{
    std::vector<std::string> aFields;
    std::size_t nPos = 0;
    while (nPos < line.size())
    {
        const std::size_t nStart = line.find_first_not_of('|', nPos);
        if (nStart == std::string_view::npos)
        {
            break;
        }
        const std::size_t nEnd = std::min(line.find('|', nStart), line.size());
        aFields.push_back(Stripped(line.substr(nStart, nEnd - nStart)));
        nPos = nEnd;
    }
    return aFields;
}

// Takes fields in order. The first field past the line's end reads as empty; asking for any
// later one marks the line as having run out.
class CFieldTaker
{
public:
    explicit CFieldTaker(std::vector<std::string> aFields) : m_aFields(std::move(aFields)) {}

    std::string Take()
    {
        const std::size_t n = m_nNext++;
        if (n < m_aFields.size())
        {
            return m_aFields[n];
        }
        if (n > m_aFields.size())
        {
            m_bRanOut = true;
        }
        return {};
    }

    bool RanOut() const { return m_bRanOut; }

private:
    std::vector<std::string> m_aFields;
    std::size_t m_nNext = 0;
    bool m_bRanOut = false;
};

// Field 1: decimal digits, after an optional "+". A sign or a word names no driver number, so
// that such a line reaches no control (driver number 0 is a real one).
std::optional<int> DriverNumber(const std::string& strText)
{
    std::string_view digits = strText;
    if (!digits.empty() && digits.front() == '+')
    {
        digits.remove_prefix(1);
    }
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        return std::nullopt;
    }
    long long nValue = 0;
    for (char c : digits)
    {
        nValue = std::min(nValue * 10 + (c - '0'), kSaturatedNumber);
    }
    return static_cast<int>(nValue);
}

int RowOfDriverIndex(const ModelTable& table, int nDriverIndex)
{
    const auto& aIndices = table.aDriverIndices;
    const auto it = std::find(aIndices.begin(), aIndices.end(), nDriverIndex);
    return it == aIndices.end() ? -1 : static_cast<int>(it - aIndices.begin());
}

// The panel's check of a typed message, on the exact form a map file holds.
bool IsMessageText(const std::string& strMidi)
{
    return strMidi.size() == 5 && strMidi[2] == ' ' && ValidateMessageText(strMidi).empty();
}

bool IsValueText(const std::string& strValue)
{
    return strValue.size() == 2 && ValidateValueText(strValue, false).empty();
}

std::variant<MapControlLine, MapLineSkip, MapLineStop> ReadControlLine(const std::string& strLine,
                                                                       const ModelTable& table)
{
    if (strLine.size() <= kShortLineLength)
    {
        return MapLineSkip::Short;
    }
    CFieldTaker fields(SplitFields(strLine));
    MapControlLine line;
    const auto nDriverIndex = DriverNumber(fields.Take());
    if (!nDriverIndex)
    {
        return MapLineSkip::NoRow;
    }
    line.nDriverIndex = *nDriverIndex;
    line.nRow = RowOfDriverIndex(table, line.nDriverIndex);
    if (line.nRow < 0)
    {
        return MapLineSkip::NoRow;
    }
    line.strKind = fields.Take();
    line.strName = fields.Take();
    line.strMidi = fields.Take();
    line.strFirstValue = fields.Take();
    line.strSecondValue = fields.Take();
    if (ParseKind(line.strKind) == ControlKind::Jog)
    {
        line.bJogValues = true;
        line.strCwSlow = fields.Take();
        line.strCwFast = fields.Take();
    }
    if (fields.RanOut())
    {
        return MapLineStop::MissingField;
    }
    // Nothing that the driver cannot hold is packed: a bad text stops the load before any of
    // the line is stored.
    if (!IsMessageText(line.strMidi))
    {
        return MapLineStop::InvalidMessage;
    }
    if (!IsValueText(line.strFirstValue) || !IsValueText(line.strSecondValue))
    {
        return MapLineStop::InvalidValue;
    }
    return line;
}

} // namespace

std::variant<std::string, MapFileWriteError> MapFileText(int nModel, std::span<const Control> aControls,
                                                         bool bDecimalView)
{
    std::string strFile = nModel == 0 ? kMapHeaderArdo : kMapHeaderBelvik;
    strFile += kLineEnd;
    for (std::size_t n = 0; n < aControls.size(); ++n)
    {
        const Control& control = aControls[n];
        std::vector<std::string> aFields = {control.m_strUserName, control.m_strUserMidi,
                                            FileValue(control.m_strUserReleased, bDecimalView),
                                            FileValue(control.m_strUserPressed, bDecimalView)};
        if (control.m_kind == ControlKind::Jog)
        {
            aFields.push_back(FileValue(control.m_strUserCwSlow, bDecimalView));
            aFields.push_back(FileValue(control.m_strUserCwFast, bDecimalView));
        }
        if (control.m_bMappingUnknown)
        {
            // Its texts are empty: a line of them would neither say what the driver holds nor load.
            return MapFileWriteError{static_cast<int>(n),
                                     control.m_strReference +
                                         " cannot be saved: what the driver holds for it is unknown. Apply "
                                         "its settings again, or read the controller again with File > New."};
        }
        if (auto error = RefusedField(control, static_cast<int>(n), aFields))
        {
            return *std::move(error);
        }
        strFile += std::to_string(control.m_nDriverIndex) + " | " + KindText(control.m_kind) + " |";
        for (const std::string& strField : aFields)
        {
            strFile += " " + strField + " |";
        }
        strFile += kLineEnd;
    }
    return strFile;
}

std::string MapModelName(int nModel)
{
    const std::string_view header = nModel == 0 ? kMapHeaderArdo : kMapHeaderBelvik;
    return std::string(header.substr(header.find(": ") + 2));
}

int MapHeaderModel(std::string_view strHeader)
{
    if (strHeader.find("Ardo") != std::string_view::npos)
    {
        return 0;
    }
    if (strHeader.find("Belvik") != std::string_view::npos)
    {
        return 1;
    }
    return -1;
}

int MapFileHeaderModel(std::string_view fileBytes)
{
    CLineReader reader(WithLineFeeds(fileBytes));
    const auto header = reader.Next();
    return header ? MapHeaderModel(header->strText) : -1;
}

MapFile ParseMapFile(std::string_view fileBytes, int nModel)
{
    const ModelTable& table = GetModelTable(nModel);
    CLineReader reader(WithLineFeeds(fileBytes));
    MapFile file;
    const auto header = reader.Next();
    if (!header)
    {
        return file;
    }
    file.nHeaderModel = MapHeaderModel(header->strText);
    while (auto piece = reader.Next())
    {
        MapFileLine line;
        line.nLineNumber = piece->nLineNumber;
        line.content = ReadControlLine(piece->strText, table);
        line.strText = std::move(piece->strText);
        const bool bStop = line.StopsLoad();
        file.aLines.push_back(std::move(line));
        if (bStop)
        {
            break;
        }
    }
    return file;
}
