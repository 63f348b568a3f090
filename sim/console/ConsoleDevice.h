#pragma once

// One simulated controller of the console: its identity as the DJ library reports it, its
// readable properties and its live shift and ctrl state. The driver that serves its mapping is
// held beside it by the console (see ConsoleServer.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim
{

enum class SimModel
{
    Ardo = 0,
    Belvik = 1,
};

// "ardo" / "belvik" or the whole model name, in any case.
std::optional<SimModel> ParseModel(std::string_view text);
// "Velmaran Mixdeck Ardo" or "Velmaran Mixdeck Belvik".
const char* ModelName(SimModel model);
// "ardo" or "belvik".
const char* ModelShortName(SimModel model);

// Value kinds as the library reports them in its property records.
inline constexpr std::uint32_t kSimKindInteger = 2;
inline constexpr std::uint32_t kSimKindTriple = 6;
inline constexpr std::uint32_t kSimKindText = 8;
inline constexpr std::uint32_t kSimReadable = 1;

struct SimPropertyInfo
{
    std::uint16_t nId = 0;
    std::uint16_t nIndex = 0;
    std::uint32_t nKind = kSimKindInteger;
    std::uint32_t nFlags = 0;
    std::uint32_t nDeckMask = 0;
};

struct SimPropertyValue
{
    std::uint32_t nKind = kSimKindInteger;
    std::uint32_t nMarker = 0;
    std::array<std::int32_t, 3> aValues = {}; // one integer uses aValues[0]
    std::string strText;
};

// Not thread-safe: the console guards its devices with one lock.
class CSimDevice
{
public:
    // nNumber is the device's number in the console (1, 2, ...); strLink the path of its driver's socket.
    CSimDevice(int nNumber, SimModel model, std::string strLink, bool bFailOpen);

    int Number() const { return m_nNumber; }
    SimModel Model() const { return m_model; }
    const std::string& DisplayText() const { return m_strDisplayText; }
    const std::string& SymbolicLink() const { return m_strLink; }
    bool FailsOpen() const { return m_bFailOpen; }
    bool IsPlugged() const { return m_bPlugged; }
    void SetPlugged(bool bPlugged) { m_bPlugged = bPlugged; }

    // Every property in enumeration order.
    const std::vector<SimPropertyInfo>& Properties() const { return m_aProperties; }
    // No value for a property the device does not have.
    std::optional<SimPropertyValue> PropertyValue(std::uint16_t nId, std::uint16_t nIndex) const;

    // nDeck 0 is deck A (deck 1), 1 is deck B (deck 2).
    bool IsShiftOn(int nDeck) const { return m_abShift[static_cast<std::size_t>(nDeck)]; }
    void SetShift(int nDeck, bool bOn) { m_abShift[static_cast<std::size_t>(nDeck)] = bOn; }
    // 0, 1 or 2 (the ctrl buttons 1, 2 and 3).
    int CtrlState() const { return m_nCtrlState; }
    void SetCtrlState(int nState) { m_nCtrlState = nState; }

    // The properties a program may write: SHIFT_STATE (index 0 or 1, value 0 or 1) and CTRL_STATE
    // (value 0..2). False for any other property or value.
    bool SetPropertyInteger(std::uint16_t nId, std::uint16_t nIndex, std::int64_t nValue);

private:
    int m_nNumber;
    SimModel m_model;
    std::string m_strLink;
    bool m_bFailOpen;
    bool m_bPlugged = true;
    std::string m_strDisplayText;
    std::vector<SimPropertyInfo> m_aProperties;
    std::array<bool, 2> m_abShift = {};
    int m_nCtrlState = 0;
};

} // namespace sim
