#include "formats/MapFileFormat.h"

#include "model/MidiText.h"
#include "model/ModelTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace
{

std::string ReadData(const char* pszName)
{
    std::ifstream stream(std::string(SORVANTINE_TEST_DATA) + "/" + pszName, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string Hex2(unsigned nByte)
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%02x", nByte);
    return szText;
}

// The table a console at its factory mapping gives: notes for buttons and LEDs, controllers
// for the others, on channel driver number / 128.
std::vector<Control> FactoryControls(int nModel, bool bDecimalView)
{
    const ModelTable& table = GetModelTable(nModel);
    std::vector<Control> aControls;
    for (int nRow = 0; nRow < table.ControlCount(); ++nRow)
    {
        const auto r = static_cast<std::size_t>(nRow);
        Control control;
        control.m_kind = table.aKinds[r];
        control.m_nRow = static_cast<std::int16_t>(nRow);
        control.m_nDriverIndex = table.aDriverIndices[r];
        control.m_strReference = table.aRows[r].pszReference;
        control.m_strUserName = table.aRows[r].pszName;
        const unsigned nChannel = static_cast<unsigned>(control.m_nDriverIndex) / 128;
        const unsigned nNumber = static_cast<unsigned>(control.m_nDriverIndex) % 128;
        const ControlKind kind = control.m_kind;
        const bool bNote = kind == ControlKind::Button || kind == ControlKind::Led;
        control.m_strUserMidi = Hex2((bNote ? 0x90 : 0xB0) + nChannel) + " " + Hex2(nNumber);
        int nFirst = 0x00;
        int nSecond = 0x7F;
        if (kind == ControlKind::Pot)
        {
            nFirst = 0x7F;
            nSecond = 0x00;
        }
        if (kind == ControlKind::Jog)
        {
            nFirst = 0x7F;
            nSecond = 0x41;
            control.m_strUserCwSlow = ValueText(1, bDecimalView);
            control.m_strUserCwFast = ValueText(63, bDecimalView);
        }
        control.m_strUserReleased = ValueText(nFirst, bDecimalView);
        control.m_strUserPressed = ValueText(nSecond, bDecimalView);
        aControls.push_back(control);
    }
    return aControls;
}

Control OneControl(ControlKind kind, const std::string& strName, const std::string& strMidi,
                   const std::string& strFirst, const std::string& strSecond)
{
    Control control;
    control.m_kind = kind;
    control.m_nDriverIndex = 18;
    control.m_strReference = "Push Button 01";
    control.m_strUserName = strName;
    control.m_strUserMidi = strMidi;
    control.m_strUserReleased = strFirst;
    control.m_strUserPressed = strSecond;
    return control;
}

std::string TextOf(const std::variant<std::string, MapFileWriteError>& result)
{
    if (const auto* pError = std::get_if<MapFileWriteError>(&result))
    {
        ADD_FAILURE() << pError->strMessage;
        return {};
    }
    return std::get<std::string>(result);
}

// The file of one control line after the Ardo header.
std::string ArdoFile(const std::string& strLines)
{
    return std::string(kMapHeaderArdo) + "\r\n" + strLines;
}

using LineContent = decltype(MapFileLine::content);

const MapControlLine* ControlLine(const MapFileLine& line)
{
    return std::get_if<MapControlLine>(&line.content);
}

// ---- Writing ----

TEST(MapFileText, FactoryArdoTableIsTheCapturedFileInBothViews)
{
    const std::string strCaptured = ReadData("maps/ardo_factory.ms");
    ASSERT_FALSE(strCaptured.empty());
    for (bool bDecimalView : {true, false})
    {
        EXPECT_EQ(TextOf(MapFileText(0, FactoryControls(0, bDecimalView), bDecimalView)), strCaptured)
            << "decimal view " << bDecimalView;
    }
}

TEST(MapFileText, BelvikTableHasItsHeaderAndOneCrLfLinePerRow)
{
    const std::string strText = TextOf(MapFileText(1, FactoryControls(1, false), false));
    EXPECT_EQ(strText.rfind(std::string(kMapHeaderBelvik) + "\r\n", 0), 0u);
    std::size_t nLines = 0;
    for (std::size_t n = 0; n < strText.size(); ++n)
    {
        if (strText[n] == '\n')
        {
            ++nLines;
            EXPECT_EQ(strText[n - 1], '\r') << "at byte " << n;
        }
    }
    EXPECT_EQ(nLines, 187u);
    EXPECT_EQ(strText.substr(strText.size() - 2), "\r\n");
    // A driver number above 127 is on the second channel; the trailing blank of a name stays.
    EXPECT_NE(strText.find("\r\n185 | LED | Keypad 24 | 91 39 | 00 | 7f |\r\n"), std::string::npos);
    EXPECT_NE(strText.find("| Pitch Bend - DA  | 90 66 |"), std::string::npos);
}

TEST(MapFileText, WritesValuesAsHexFromEitherView)
{
    const struct
    {
        bool bDecimalView;
        const char* pszHeld;
        const char* pszWritten;
    } aCases[] = {
        {true, "5", "05"},     {true, "05", "05"},  {true, "127", "7f"}, {true, "0", "00"},
        {true, "300", "12c"},  {true, "", "00"},    {true, "x7", "00"},  {true, "12ab", "0c"},
        {false, "7f", "7f"},   {false, "7F", "7F"}, {false, "5", "5"},   {false, "", ""},
        {false, "300", "300"},
    };
    for (const auto& c : aCases)
    {
        const Control control = OneControl(ControlKind::Button, "Shift DA", "90 3c", c.pszHeld, c.pszHeld);
        const std::string strLine =
            std::string("18 | Button | Shift DA | 90 3c | ") + c.pszWritten + " | " + c.pszWritten + " |\r\n";
        EXPECT_EQ(TextOf(MapFileText(0, std::span(&control, 1), c.bDecimalView)), ArdoFile(strLine))
            << c.pszHeld << " decimal view " << c.bDecimalView;
    }
}

TEST(MapFileText, JogLineHasEightFieldsConvertedAlike)
{
    Control control = OneControl(ControlKind::Jog, "Jog Wheel DA", "b0 2e", "127", "65");
    control.m_nDriverIndex = 46;
    control.m_strUserCwSlow = "1";
    control.m_strUserCwFast = "63";
    EXPECT_EQ(TextOf(MapFileText(0, std::span(&control, 1), true)),
              ArdoFile("46 | J | Jog Wheel DA | b0 2e | 7f | 41 | 01 | 3f |\r\n"));
}

TEST(MapFileText, KeepsWindows1252BytesOfNames)
{
    const Control control = OneControl(ControlKind::Button, "Caf\xE9 \x96 Cue", "90 3c", "00", "7f");
    const std::string strText = TextOf(MapFileText(0, std::span(&control, 1), false));
    EXPECT_EQ(strText, ArdoFile("18 | Button | Caf\xE9 \x96 Cue | 90 3c | 00 | 7f |\r\n"));
    EXPECT_NE(strText.find('\xE9'), std::string::npos);
    EXPECT_NE(strText.find('\x96'), std::string::npos);
}

TEST(MapFileText, RefusesTextsThatWouldLoadBackShifted)
{
    const struct
    {
        Control control;
        bool bDecimalView;
        const char* pszMessage; // nullptr: written
    } aCases[] = {
        {OneControl(ControlKind::Button, "Cue | Play", "90 3c", "00", "7f"), false,
         "Push Button 02 cannot be saved: its name holds a \"|\" or a line break."},
        {OneControl(ControlKind::Button, "Cue\r\nPlay", "90 3c", "00", "7f"), false,
         "Push Button 02 cannot be saved: its name holds a \"|\" or a line break."},
        {OneControl(ControlKind::Button, "Cue\nPlay", "90 3c", "00", "7f"), true,
         "Push Button 02 cannot be saved: its name holds a \"|\" or a line break."},
        {OneControl(ControlKind::Button, "Cue", "90 3c|", "00", "7f"), false,
         "Push Button 02 cannot be saved: its MIDI message holds a \"|\" or a line break."},
        {OneControl(ControlKind::Button, "Cue", "90 3c", "00", "7f|"), false,
         "Push Button 02 cannot be saved: its values hold a \"|\" or a line break."},
        // Decimal view writes only the value's leading digits.
        {OneControl(ControlKind::Button, "Cue", "90 3c", "00", "7|"), true, nullptr},
    };
    for (const auto& c : aCases)
    {
        Control aControls[2] = {OneControl(ControlKind::Button, "Shift DA", "90 3c", "00", "7f"), c.control};
        aControls[1].m_strReference = "Push Button 02";
        const auto result = MapFileText(0, aControls, c.bDecimalView);
        if (c.pszMessage == nullptr)
        {
            EXPECT_TRUE(std::holds_alternative<std::string>(result)) << c.control.m_strUserPressed;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<MapFileWriteError>(result)) << c.control.m_strUserName;
        EXPECT_EQ(std::get<MapFileWriteError>(result).nRow, 1);
        EXPECT_EQ(std::get<MapFileWriteError>(result).strMessage, c.pszMessage);
    }
}

// ---- Reading ----

TEST(ParseMapFile, CapturedArdoFileGivesEveryRowInOrder)
{
    const std::string strCaptured = ReadData("maps/ardo_factory.ms");
    const std::vector<Control> aControls = FactoryControls(0, false);
    // The last line without its line end loses its "|" instead and reads the same.
    for (const std::string& strFile : {strCaptured, strCaptured.substr(0, strCaptured.size() - 2)})
    {
        const MapFile file = ParseMapFile(strFile, 0);
        EXPECT_EQ(file.nHeaderModel, 0);
        ASSERT_EQ(file.aLines.size(), aControls.size());
        for (std::size_t n = 0; n < aControls.size(); ++n)
        {
            const MapFileLine& line = file.aLines[n];
            EXPECT_EQ(line.nLineNumber, static_cast<int>(n) + 2);
            const MapControlLine* pLine = ControlLine(line);
            ASSERT_NE(pLine, nullptr) << line.strText;
            const Control& control = aControls[n];
            EXPECT_EQ(pLine->nRow, static_cast<int>(n));
            EXPECT_EQ(pLine->nDriverIndex, control.m_nDriverIndex);
            EXPECT_EQ(pLine->strKind, KindText(control.m_kind));
            EXPECT_EQ(pLine->strName, control.m_strUserName);
            EXPECT_EQ(pLine->strMidi, control.m_strUserMidi);
            EXPECT_EQ(pLine->strFirstValue, control.m_strUserReleased);
            EXPECT_EQ(pLine->strSecondValue, control.m_strUserPressed);
            EXPECT_EQ(pLine->bJogValues, KindText(control.m_kind) == std::string("J"));
            EXPECT_EQ(pLine->strCwSlow, control.m_strUserCwSlow);
            EXPECT_EQ(pLine->strCwFast, control.m_strUserCwFast);
        }
    }
}

TEST(ParseMapFile, BelvikFileWrittenIsReadBackRowByRow)
{
    const std::vector<Control> aControls = FactoryControls(1, false);
    const MapFile file = ParseMapFile(TextOf(MapFileText(1, aControls, false)), 1);
    EXPECT_EQ(file.nHeaderModel, 1);
    ASSERT_EQ(file.aLines.size(), aControls.size());
    for (std::size_t n = 0; n < aControls.size(); ++n)
    {
        const MapControlLine* pLine = ControlLine(file.aLines[n]);
        ASSERT_NE(pLine, nullptr) << file.aLines[n].strText;
        EXPECT_EQ(pLine->nRow, static_cast<int>(n));
        EXPECT_EQ(pLine->strMidi, aControls[n].m_strUserMidi);
    }
    // Stripping takes the trailing blank of row 93's name.
    EXPECT_EQ(ControlLine(file.aLines[93])->strName, "Pitch Bend - DA");
}

TEST(ParseMapFile, HeaderNamesTheModelByItsFirstLineOnly)
{
    const std::string strLine = "18 | Button | Out Audio Src DA | 90 3c | 00 | 7f |\r\n";
    const struct
    {
        std::string strFile;
        int nModel;
        std::size_t nLines;
    } aCases[] = {
        {ArdoFile(strLine), 0, 1},
        {std::string(kMapHeaderBelvik) + "\n" + strLine, 1, 1},
        {"Ardo or Belvik\n" + strLine, 0, 1},
        {"velmaran device name: mixdeck ardo\n" + strLine, -1, 1},
        // A control line in first place is taken for the header.
        {strLine + strLine, -1, 1},
        // Without a line feed the header loses its last character.
        {"Velmaran Device Name: Mixdeck Ardo", -1, 0},
        {"Mixdeck Ardo!", 0, 0},
        // Only the first 255 characters are the header; the rest comes as a line.
        {std::string(255, 'x') + "Ardo\n" + strLine, -1, 2},
        {"", -1, 0},
    };
    for (const auto& c : aCases)
    {
        const MapFile file = ParseMapFile(c.strFile, 0);
        EXPECT_EQ(file.nHeaderModel, c.nModel) << c.strFile;
        EXPECT_EQ(MapFileHeaderModel(c.strFile), c.nModel) << c.strFile;
        EXPECT_EQ(file.aLines.size(), c.nLines) << c.strFile;
    }

    // The rest of a long header is still line 1 of the file.
    const MapFile file = ParseMapFile(std::string(255, 'x') + "Ardo\n" + strLine, 0);
    ASSERT_EQ(file.aLines.size(), 2u);
    EXPECT_EQ(file.aLines[0].nLineNumber, 1);
    EXPECT_EQ(file.aLines[1].nLineNumber, 2);
}

TEST(ParseMapFile, LongLinesComeInPiecesOf255Characters)
{
    const std::string strLine = "18 | Button | Out Audio Src DA | 90 3c | 00 | 7f |";
    // Digits of no driver number: every piece is skipped.
    const struct
    {
        std::string strLine;
        std::vector<std::size_t> aPieceLengths; // after the last character is dropped
    } aCases[] = {
        {std::string(254, '4'), {254}},
        {std::string(255, '4'), {254, 0}},
        {std::string(300, '4'), {254, 45}},
        {std::string(600, '4'), {254, 254, 90}},
    };
    for (const auto& c : aCases)
    {
        const MapFile file = ParseMapFile(ArdoFile(c.strLine + "\r\n" + strLine + "\r\n"), 0);
        ASSERT_EQ(file.aLines.size(), c.aPieceLengths.size() + 1) << c.strLine.size();
        for (std::size_t n = 0; n < c.aPieceLengths.size(); ++n)
        {
            EXPECT_EQ(file.aLines[n].strText.size(), c.aPieceLengths[n]);
            EXPECT_EQ(file.aLines[n].nLineNumber, 2);
        }
        EXPECT_EQ(file.aLines.back().nLineNumber, 3);
        EXPECT_TRUE(file.aLines.back().Applicable());
    }

    // A control line of 300 characters: its first piece runs out of fields.
    const std::string strLong = "18 | Button | " + std::string(250, 'n') + " | 90 3c | 00 | 7f |";
    const MapFile file = ParseMapFile(ArdoFile(strLong + "\r\n"), 0);
    ASSERT_EQ(file.aLines.size(), 1u);
    EXPECT_EQ(file.aLines[0].content, (LineContent{MapLineStop::MissingField}));
}

TEST(ParseMapFile, ReadsLinesAsTextModeDoes)
{
    const std::string strLine = "18 | Button | Out Audio Src DA | 90 3c | 00 | 7f |";
    const MapFile crlf = ParseMapFile(ArdoFile(strLine + "\r\n" + strLine + "\r\n"), 0);
    const MapFile lf = ParseMapFile(std::string(kMapHeaderArdo) + "\n" + strLine + "\n" + strLine + "\n", 0);
    ASSERT_EQ(crlf.aLines.size(), 2u);
    ASSERT_EQ(lf.aLines.size(), 2u);
    for (std::size_t n = 0; n < 2; ++n)
    {
        EXPECT_EQ(crlf.aLines[n].strText, strLine);
        EXPECT_EQ(lf.aLines[n].strText, strLine);
        EXPECT_EQ(crlf.aLines[n].content, lf.aLines[n].content);
    }

    // A lone CR is a character of the line; a NUL byte ends the line's text.
    const MapFile cr = ParseMapFile(ArdoFile("18 | Button | Out\rSrc | 90 3c | 00 | 7f |\r\n"), 0);
    ASSERT_EQ(cr.aLines.size(), 1u);
    ASSERT_NE(ControlLine(cr.aLines[0]), nullptr);
    EXPECT_EQ(ControlLine(cr.aLines[0])->strName, "Out\rSrc");
    const std::string strNul =
        "18 | Button | Out Audio Src DA" + std::string(1, '\0') + " | 90 3c | 00 | 7f |\n";
    const MapFile nul = ParseMapFile(ArdoFile(strNul + strLine + "\n"), 0);
    ASSERT_EQ(nul.aLines.size(), 2u);
    EXPECT_EQ(nul.aLines[0].strText, "18 | Button | Out Audio Src D");
    EXPECT_EQ(nul.aLines[0].content, (LineContent{MapLineSkip::Short}));
    EXPECT_TRUE(nul.aLines[1].Applicable());
}

TEST(ParseMapFile, SplitsAtSeparatorRunsAndStripsFields)
{
    const struct
    {
        const char* pszLine;
        int nRow;
        const char* pszName;
        const char* pszMidi;
    } aCases[] = {
        {"18 | Button | Out Audio Src DA | 90 3c | 00 | 7f |", 0, "Out Audio Src DA", "90 3c"},
        {"18|Button|Out Audio Src DA|90 3c|00|7f|", 0, "Out Audio Src DA", "90 3c"},
        {"||18 ||| Button |||   Out Audio \t| 90 3C |00| 7f ||||", 0, "Out Audio", "90 3C"},
        {"  \t18 | Button | Caf\xE9 \x96 Cue | 90 3c | 00 | 7f", 0, "Caf\xE9 \x96 Cue", "90 3c"},
        // Field 1 is digits, after an optional "+"; driver number 0 is Ardo row 6.
        {"+18 | Button | Out Audio Src DA | 90 3c | 00 | 7f |", 0, "Out Audio Src DA", "90 3c"},
        {"0 | Button | Keypad 1 | 90 3c | 00 | 7f |     ", 6, "Keypad 1", "90 3c"},
        {"000018 | Button | Out Audio Src DA | 90 3c | 00 | 7f |", 0, "Out Audio Src DA", "90 3c"},
        // Blanks between separators are an empty field.
        {"18 | Button |   | 90 3c | 00 | 7f |      ", 0, "", "90 3c"},
    };
    for (const auto& c : aCases)
    {
        const MapFile file = ParseMapFile(ArdoFile(std::string(c.pszLine) + "\r\n"), 0);
        ASSERT_EQ(file.aLines.size(), 1u) << c.pszLine;
        const MapControlLine* pLine = ControlLine(file.aLines[0]);
        ASSERT_NE(pLine, nullptr) << c.pszLine;
        EXPECT_EQ(pLine->nRow, c.nRow) << c.pszLine;
        EXPECT_EQ(pLine->strName, c.pszName) << c.pszLine;
        EXPECT_EQ(pLine->strMidi, c.pszMidi) << c.pszLine;
    }
}

TEST(ParseMapFile, SkipsShortLinesAndUnknownDriverNumbers)
{
    // 31 characters are read, 30 are skipped (counted without the line feed).
    const std::string strRead = "0|Button|Abcdefghi|90 3c|00|7f|";
    const std::string strShort = "0|Button|Abcdefgh|90 3c|00|7f|";
    ASSERT_EQ(strRead.size(), 31u);
    const struct
    {
        std::string strLine;
        std::variant<MapControlLine, MapLineSkip, MapLineStop> content;
    } aCases[] = {
        {strShort, MapLineSkip::Short},
        {"", MapLineSkip::Short},
        {"45 | Button | Out Audio Src DA | 90 3c | 00 | 7f |", MapLineSkip::NoRow},
        {"99999999999999999999 | Button | Out Audio | 90 3c | 00 | 7f |", MapLineSkip::NoRow},
        // Without a row the fields are never taken, so a line without them is skipped too.
        {"4500000000000000000000000000000000", MapLineSkip::NoRow},
        // A field 1 that is not a number of digits names no driver number, not number 0.
        {"-18 | Button | Out Audio Src DA | 90 3c | 00 | 7f |", MapLineSkip::NoRow},
        {"Keypad | Button | Keypad 1 | 90 3c | 00 | 7f |", MapLineSkip::NoRow},
        {"18abc | Button | Out Audio Src DA | 90 3c | 00 | 7f |", MapLineSkip::NoRow},
        {"1 8 | Button | Out Audio Src DA | 90 3c | 00 | 7f |", MapLineSkip::NoRow},
        {"+ | Button | Out Audio Src DA | 90 3c | 00 | 7f |", MapLineSkip::NoRow},
        {"|||||||||||||||||||||||||||||||||||", MapLineSkip::NoRow},
        {"                                   ", MapLineSkip::NoRow},
    };
    for (const auto& c : aCases)
    {
        const MapFile file = ParseMapFile(ArdoFile(c.strLine + "\r\n" + strRead + "\r\n"), 0);
        ASSERT_EQ(file.aLines.size(), 2u) << c.strLine;
        EXPECT_EQ(file.aLines[0].content, c.content) << c.strLine;
        const MapControlLine* pLine = ControlLine(file.aLines[1]);
        ASSERT_NE(pLine, nullptr);
        EXPECT_EQ(pLine->nRow, 6);
        EXPECT_EQ(pLine->strName, "Abcdefghi");
    }
}

TEST(ParseMapFile, LineThatRunsOutOfFieldsStopsWhenALaterFieldIsNeeded)
{
    const struct
    {
        const char* pszLine;
        std::optional<MapLineStop> stop; // none: applicable
    } aCases[] = {
        // Six-field form: field 6 past the end reads as empty, which is no value.
        {"18 | Button | Out Audio Src DA | 90 3c | 00 |", MapLineStop::InvalidValue},
        {"18 | Button | Out Audio Src DA | 90 3c |", MapLineStop::MissingField},
        // Blanks after the last separator are a field of their own.
        {"18 | Button | Out Audio Src DA | 90 3c |   ", MapLineStop::InvalidValue},
        {"18 | Button | Out Audio Src DA, all in one field", MapLineStop::MissingField},
        {"18                                            ", MapLineStop::MissingField},
        // Eight-field form for "J" only: field 8 may read as empty, field 7 may not.
        {"46 | J | Jog Wheel DA | b0 2e | 7f | 41 | 01 |", std::nullopt},
        {"46 | J | Jog Wheel DA | b0 2e | 7f | 41 |", MapLineStop::MissingField},
        {"46 | j | Jog Wheel DA | b0 2e | 7f | 41 |", std::nullopt},
        {"46 | Fader | Jog Wheel DA | b0 2e | 7f | 41 |", std::nullopt},
        {"18 | J | Out Audio Src DA | 90 3c | 00 | 7f | 01 | 3f |", std::nullopt},
    };
    const std::string strBefore = "13 | Button | Kill Treble DA | 90 0d | 00 | 7f |";
    const std::string strAfter = "37 | Button | Kill Treble DB | 90 25 | 00 | 7f |";
    for (const auto& c : aCases)
    {
        const MapFile file =
            ParseMapFile(ArdoFile(strBefore + "\r\n" + c.pszLine + "\r\n" + strAfter + "\r\n"), 0);
        ASSERT_GE(file.aLines.size(), 2u) << c.pszLine;
        EXPECT_TRUE(file.aLines[0].Applicable());
        EXPECT_EQ(file.aLines[1].nLineNumber, 3);
        if (c.stop)
        {
            // The stop is the last line read.
            ASSERT_EQ(file.aLines.size(), 2u) << c.pszLine;
            EXPECT_EQ(file.aLines[1].content, (LineContent{*c.stop})) << c.pszLine;
        }
        else
        {
            ASSERT_EQ(file.aLines.size(), 3u) << c.pszLine;
            EXPECT_TRUE(file.aLines[1].Applicable()) << c.pszLine;
            EXPECT_TRUE(file.aLines[2].Applicable()) << c.pszLine;
        }
    }

    const MapFile jog = ParseMapFile(ArdoFile("46 | J | Jog Wheel DA | b0 2e | 7f | 41 | 01 |\r\n"), 0);
    ASSERT_EQ(jog.aLines.size(), 1u);
    const MapControlLine* pJog = ControlLine(jog.aLines[0]);
    ASSERT_NE(pJog, nullptr);
    EXPECT_EQ(pJog->nRow, 61);
    EXPECT_TRUE(pJog->bJogValues);
    EXPECT_EQ(pJog->strCwSlow, "01");
    EXPECT_EQ(pJog->strCwFast, "");
}

TEST(ParseMapFile, StopsAtMessagesAndValuesTheDriverCannotHold)
{
    const struct
    {
        const char* pszMidi;
        const char* pszFirst;
        const char* pszSecond;
        std::optional<MapLineStop> stop;
    } aCases[] = {
        {"90 3c", "00", "7f", std::nullopt},
        {"80 00", "7F", "7f", std::nullopt},
        {"FF 7F", "00", "00", std::nullopt},
        {"7f 10", "00", "7f", MapLineStop::InvalidMessage},
        {"00 3c", "00", "7f", MapLineStop::InvalidMessage},
        {"90 80", "00", "7f", MapLineStop::InvalidMessage},
        {"9g 3c", "00", "7f", MapLineStop::InvalidMessage},
        {"903c", "00", "7f", MapLineStop::InvalidMessage},
        {"90 3", "00", "7f", MapLineStop::InvalidMessage},
        {"90x3c", "00", "7f", MapLineStop::InvalidMessage},
        {"90 3c0", "00", "7f", MapLineStop::InvalidMessage},
        {"", "00", "7f", MapLineStop::InvalidMessage},
        {"90 3c", "80", "7f", MapLineStop::InvalidValue},
        {"90 3c", "00", "ff", MapLineStop::InvalidValue},
        {"90 3c", "5", "7f", MapLineStop::InvalidValue},
        {"90 3c", "00", "7f0", MapLineStop::InvalidValue},
        {"90 3c", "12c", "7f", MapLineStop::InvalidValue},
        {"90 3c", "g0", "7f", MapLineStop::InvalidValue},
        {"90 3c", "", "7f", MapLineStop::InvalidValue},
    };
    for (const auto& c : aCases)
    {
        const std::string strLine = std::string("18 | Button | Out Audio Src DA | ") + c.pszMidi + " | " +
                                    c.pszFirst + " | " + c.pszSecond + " |";
        const MapFile file = ParseMapFile(ArdoFile(strLine + "\r\n" + strLine + "\r\n"), 0);
        if (c.stop)
        {
            ASSERT_EQ(file.aLines.size(), 1u) << strLine;
            EXPECT_EQ(file.aLines[0].content, (LineContent{*c.stop})) << strLine;
            EXPECT_TRUE(file.aLines[0].StopsLoad());
            EXPECT_FALSE(file.aLines[0].Applicable());
        }
        else
        {
            ASSERT_EQ(file.aLines.size(), 2u) << strLine;
            EXPECT_TRUE(file.aLines[0].Applicable()) << strLine;
        }
    }

    // The jog's own values are stored as they are, unchecked.
    const MapFile jog = ParseMapFile(ArdoFile("46 | J | Jog Wheel DA | b0 2e | 7f | 41 | zz | 300 |\r\n"), 0);
    ASSERT_EQ(jog.aLines.size(), 1u);
    ASSERT_TRUE(jog.aLines[0].Applicable());
    EXPECT_EQ(ControlLine(jog.aLines[0])->strCwFast, "300");
}

} // namespace
