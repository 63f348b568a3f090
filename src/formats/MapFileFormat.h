#pragma once

#include "model/Control.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The text of map files ("*.ms"): a header line naming the model, then one "|"-separated line
// per control. Pure functions over bytes; opening, replacing and closing files is the caller's.
// Texts are Windows-1252 bytes and pass through unconverted, in both directions.

inline constexpr const char* kMapHeaderArdo = "Velmaran Device Name: Mixdeck Ardo";
inline constexpr const char* kMapHeaderBelvik = "Velmaran Device Name: Mixdeck Belvik";
// What Load shows when a line stops it.
inline constexpr const char* kMapLoadStopMessage = "An invalid argument was encountered.";

// ---- Writing ----

// A control whose texts would not load back as written.
struct MapFileWriteError
{
    int nRow = -1;          // index into the controls given
    std::string strMessage; // names the control and the field
};

// The whole file for the controls of a table, in order: the header of nModel (model 0 when
// nModel is 0, model 1 otherwise), then one line per control with six fields, eight for "J",
// every line ending with CR LF. Field 1 is the control's driver number; fields 5 to 8 are hex:
// in decimal view each value's leading decimal digits are written as lower-case hex with at
// least two digits, without a range check; in hex view the texts are written as held.
// A text holding "|", CR or LF is refused, since its line would load back shifted, and so is a
// control whose mapping is unknown.
std::variant<std::string, MapFileWriteError> MapFileText(int nModel, std::span<const Control> aControls,
                                                         bool bDecimalView);

// ---- Reading ----

// A line the reader passes over.
enum class MapLineSkip
{
    Short, // 30 characters or fewer once its last character is dropped
    NoRow, // field 1 is no driver number of the model
};

// A line that ends the load there; the lines before it stay applied, nothing of it is.
enum class MapLineStop
{
    MissingField, // a field was needed after the one that read as empty past the line's end
    // Field 4 is not two hex digits of a status 0x80 or more, a blank and two hex digits up to 7f.
    InvalidMessage,
    InvalidValue, // field 5 or 6 is not two hex digits up to 7f
};

// A line to apply to its row. The texts are stripped of surrounding white space; the values
// are hex as in the file.
struct MapControlLine
{
    int nDriverIndex = 0;       // field 1
    int nRow = 0;               // the first row of the model with that driver number
    std::string strKind;        // field 2
    std::string strName;        // field 3
    std::string strMidi;        // field 4, checked
    std::string strFirstValue;  // field 5, checked: the released message's data-2
    std::string strSecondValue; // field 6, checked: the pressed message's data-2
    // Fields 7 and 8, only when field 2 is exactly "J": kept as read, not checked and never
    // sent to the driver.
    bool bJogValues = false;
    std::string strCwSlow;
    std::string strCwFast;

    bool operator==(const MapControlLine&) const = default;
};

// One line as the reader took it: a line of the file, or one piece of a line longer than 255
// characters.
struct MapFileLine
{
    int nLineNumber = 0; // 1-based line of the file the piece starts on; the header is line 1
    std::string strText; // the piece with its last character dropped
    std::variant<MapControlLine, MapLineSkip, MapLineStop> content;

    bool Applicable() const { return std::holds_alternative<MapControlLine>(content); }
    bool StopsLoad() const { return std::holds_alternative<MapLineStop>(content); }
};

struct MapFile
{
    int nHeaderModel = -1; // 0 when the header contains "Ardo", else 1 when "Belvik", else -1
    // Every line after the header in file order, up to and including a stop (always the last).
    std::vector<MapFileLine> aLines;
};

// The model's name as its header line names it: "Mixdeck Ardo" for model 0, else "Mixdeck Belvik".
std::string MapModelName(int nModel);
// The model a header line names.
int MapHeaderModel(std::string_view strHeader);
// The model the first line of a file names; an empty file names none.
int MapFileHeaderModel(std::string_view fileBytes);

// Reads a file's bytes as Load does, for the connected controller of nModel (0 or 1), whose
// table gives the rows. Lines end with LF or CR LF; each read takes at most 255 characters up
// to and including the line feed, so a longer line comes in pieces, each read as a line; a NUL
// byte ends the text of its piece. The first piece is always the header, whatever it holds.
MapFile ParseMapFile(std::string_view fileBytes, int nModel);
