#pragma once

// The console's control protocol, spoken over the Unix-domain socket "console.sock" in the
// console folder. A request is one line of tab-separated fields. The answer is zero or more data
// lines "D<tab>field<tab>...", ended by "OK" or by "ERR<tab>message<tab>fault number". A
// connection that sends "subscribe" gets "OK" and then, for as long as it stays open, one binary
// event record per device event (see kEventRecordSize), many records to one send when the
// console has many to tell.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim
{

inline constexpr const char* kConsoleDirVariable = "SORVANTINE_CONSOLE_DIR";
inline constexpr const char* kControlSocketName = "console.sock";
inline constexpr const char* kLockFileName = "console.lock";

inline constexpr std::string_view kDataTag = "D";
inline constexpr std::string_view kOkTag = "OK";
inline constexpr std::string_view kErrorTag = "ERR";

// One device event on a subscription: wParam, then lParam, each 32 bits little-endian.
inline constexpr std::size_t kEventRecordSize = 8;
void AppendEventRecord(std::string& strRecords, std::uint32_t wParam, std::uint32_t lParam);
// Reads the record at pRecord, which holds kEventRecordSize bytes.
void DecodeEventRecord(const std::uint8_t* pRecord, std::uint32_t& wParam, std::uint32_t& lParam);

// The console folder: $SORVANTINE_CONSOLE_DIR, else $XDG_RUNTIME_DIR/sorvantine-console, else
// /tmp/sorvantine-console-<uid>.
std::string ConsoleFolder();
// Why the console folder strFolder is not to be used, or an empty text. Its sockets, lock and
// log are taken as the console's own, so it must be a folder (not a symbolic link) that belongs
// to this user and that no one else may write to. A folder that does not exist is not refused
// here: nothing answers from it.
std::string ConsoleFolderTrustError(const std::string& strFolder);
std::string ControlSocketPath(const std::string& strFolder);

// Fields joined by tabs, with the ending '\n'.
std::string JoinFields(const std::vector<std::string>& aFields);
std::vector<std::string> SplitFields(std::string_view line);
// A field may hold any text without a tab or a line break.
bool IsValidField(std::string_view field);

// Why the console refused a request: the third field of an ERR line, so that the library can
// map it to its error codes.
enum class ConsoleFault : int
{
    Failed = 1,
    NoSuchDevice = 2,
    OpenRefused = 3,
    NotPresent = 4,
    UnknownProperty = 5,
    ReadOnly = 6,
    BadArgument = 7, // the arguments of a console command are wrong
};

struct ConsoleReply
{
    bool bReached = false; // a console answered (with OK or ERR)
    bool bOk = false;
    std::vector<std::vector<std::string>> aData; // the fields of each data line
    std::string strError;                        // the console's ERR text, or why no console answered
    ConsoleFault fault = ConsoleFault::Failed;
};

// Sends one request to the console in strFolder and reads its whole answer, each step bounded by
// `timeout`.
ConsoleReply CallConsole(const std::string& strFolder, const std::vector<std::string>& aFields,
                         std::chrono::milliseconds timeout);

// Parses a decimal number that fills the whole text; false for anything else or out of range.
bool ParseInteger(std::string_view text, std::int64_t& nValue);

} // namespace sim
