// The mapping channel of the program against the simulated driver over its socket.
#include "support/DriverFixture.h"

#include "model/MappingChannel.h"
#include "model/ModelTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using sim::DriverControl;
using sim::DriverEntry;
using sim::DriverLogEntry;
using sim::DriverSlot;

namespace
{

CMapState StateFor(int nModel)
{
    CMapState state;
    state.m_nModel = nModel;
    state.SetModelCounts(nModel);
    return state;
}

CMapState BuiltState(CDriverHost& host, int nModel)
{
    CMapState state = StateFor(nModel);
    const BuildResult result = BuildControlTable(state, host.Path());
    EXPECT_TRUE(result.Built()) << result.strError;
    return state;
}

// Ardo row 0, "Push Button 01": driver number 18, factory Note On 0x90 0x12, 0x00 / 0x7F.
constexpr int kArdoRow = 0;
constexpr std::uint32_t kArdoNumber = 18;

} // namespace

class FactoryBuild : public testing::TestWithParam<int>
{
};

TEST_P(FactoryBuild, ReadsEveryRowOnceAndFindsNoChangesOrConflicts)
{
    const int nModel = GetParam();
    CDriverHost host(nModel);
    const CMapState state = BuiltState(host, nModel);
    const ModelTable& table = GetModelTable(nModel);

    ASSERT_EQ(state.m_aControls.size(), table.aRows.size());
    EXPECT_FALSE(state.m_bConsoleChanged);
    std::set<std::string> aLedTexts;
    std::set<std::string> aOtherTexts;
    for (const Control& control : state.m_aControls)
    {
        auto& aFamily = control.m_kind == ControlKind::Led ? aLedTexts : aOtherTexts;
        EXPECT_TRUE(aFamily.insert(control.m_strUserMidi).second)
            << control.m_strReference << " repeats " << control.m_strUserMidi;
    }

    // One build open, then the two steps of a read per row, in row order, all served.
    const auto log = host.Driver().Log();
    ASSERT_EQ(log.size(), 1 + 2 * table.aRows.size());
    EXPECT_EQ(log[0].kind, DriverLogEntry::Kind::Open);
    EXPECT_EQ(log[0].mode, platform::DeviceIoMode::Build);
    for (std::size_t nRow = 0; nRow < table.aRows.size(); ++nRow)
    {
        for (const DriverLogEntry& entry : {log[1 + 2 * nRow], log[2 + 2 * nRow]})
        {
            EXPECT_EQ(entry.nCode, kReadControlMapping);
            EXPECT_EQ(entry.nDriverIndex, static_cast<std::uint32_t>(table.aDriverIndices[nRow]));
            EXPECT_TRUE(entry.bSuccess);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothModels, FactoryBuild, testing::Values(0, 1));

TEST(ChannelEndToEnd, BuildShowsTheFactoryTextsOfEachKind)
{
    CDriverHost host(0);
    const CMapState state = BuiltState(host, 0);
    struct Case
    {
        int nRow;
        const char* pszMidi;
        const char* pszType;
        const char* pszData1;
        const char* pszReleased;
        const char* pszPressed;
    };
    const Case aCases[] = {
        {0, "90 12", "Note On", "F#0", "00", "127"}, // push button, number 18
        {45, "b0 32", "CC", "50", "127", "00"},      // pot, number 50
        {55, "b0 30", "CC", "48", "00", "127"},      // fader, number 48
        {61, "b0 2e", "CC", "46", "127", "65"},      // jog, number 46
        {63, "90 4a", "Note On", "D5", "00", "127"}, // LED, number 74
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.nRow);
        const Control& control = state.m_aControls[static_cast<std::size_t>(c.nRow)];
        EXPECT_EQ(control.m_strMidi, c.pszMidi);
        EXPECT_EQ(control.m_strMsgType, c.pszType);
        EXPECT_EQ(control.m_strData1, c.pszData1);
        EXPECT_EQ(control.m_strReleased, c.pszReleased);
        EXPECT_EQ(control.m_strPressed, c.pszPressed);
        EXPECT_EQ(control.m_strUserMidi, control.m_strMidi);
        EXPECT_EQ(control.m_strUserReleased, control.m_strReleased);
        EXPECT_EQ(control.m_strUserPressed, control.m_strPressed);
    }
}

TEST(ChannelEndToEnd, WritesOneOrBothValuesAndReadsThemBack)
{
    struct Case
    {
        const char* pszName;
        std::optional<std::uint32_t> pressed;
        std::optional<std::uint32_t> released;
        // texts of the row after the read-back, and after a new build alike
        const char* pszBuiltMidi;
        const char* pszBuiltReleased;
        const char* pszBuiltPressed;
    };
    const Case aCases[] = {
        {"released only", std::nullopt, 0x913C05, "90 12", "05", "127"},
        {"pressed only", 0x913C40, std::nullopt, "90 12", "00", "64"},
        {"both", 0x933C7F, 0x923C00, "92 3c", "00", "127"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CDriverHost host(0);
        CMapState state = BuiltState(host, 0);
        ASSERT_EQ(WriteAndReadBack(state, host.Path(), kArdoRow, c.pressed, c.released),
                  WriteReadBackResult::Success);
        const Control& written = state.m_aControls[kArdoRow];
        EXPECT_EQ(written.m_strUserMidi, c.pszBuiltMidi);
        EXPECT_EQ(written.m_strUserReleased, c.pszBuiltReleased);
        EXPECT_EQ(written.m_strUserPressed, c.pszBuiltPressed);

        const DriverControl control = *host.Driver().Control(kArdoNumber);
        const auto expected = [](std::optional<std::uint32_t> message) {
            return message ? DriverEntry{true, *message, 3} : DriverEntry{};
        };
        EXPECT_EQ(control.userPressed, expected(c.pressed));
        EXPECT_EQ(control.userReleased, expected(c.released));
        EXPECT_EQ(control.nFactoryPressed, 0x90127Fu);
        EXPECT_EQ(control.nFactoryReleased, 0x901200u);
        const auto log = host.Driver().Log();
        const auto opens = std::count_if(log.begin(), log.end(),
                                         [](const DriverLogEntry& e) {
                                             return e.kind == DriverLogEntry::Kind::Open &&
                                                    e.mode == platform::DeviceIoMode::Edit;
                                         });
        EXPECT_EQ(opens, 1);

        CMapState rebuilt = BuiltState(host, 0);
        const Control& row = rebuilt.m_aControls[kArdoRow];
        EXPECT_EQ(row.m_strUserMidi, c.pszBuiltMidi);
        EXPECT_EQ(row.m_strUserReleased, c.pszBuiltReleased);
        EXPECT_EQ(row.m_strUserPressed, c.pszBuiltPressed);
        EXPECT_EQ(row.m_strMidi, "90 12");
        EXPECT_TRUE(rebuilt.m_bConsoleChanged);
    }
}

TEST(ChannelEndToEnd, AReadBackLengthOfFiveFailsAWriteTheDriverTook)
{
    CDriverHost host(0);
    CMapState state = BuiltState(host, 0);
    ASSERT_TRUE(host.Driver().InjectUserLength(kArdoNumber, 5));
    EXPECT_EQ(WriteAndReadBack(state, host.Path(), kArdoRow, 0x913C7F, 0x913C00),
              WriteReadBackResult::ReadBackFailed);
    EXPECT_TRUE(state.m_aControls[kArdoRow].m_bMappingUnknown);
    EXPECT_EQ(state.m_aControls[kArdoRow].m_strUserMidi, "");
    EXPECT_EQ(host.Driver().Control(kArdoNumber)->userReleased, (DriverEntry{true, 0x913C00, 3}));
}

TEST(ChannelEndToEnd, ResetRestoresTheFactoryPair)
{
    CDriverHost host(0);
    DriverControl changed = sim::FactoryControl(0, 45);
    changed.userPressed = {true, 0x953C7F, 3};
    changed.userReleased = {true, 0x953C00, 3};
    ASSERT_TRUE(host.Driver().SetControl(45, changed));

    EXPECT_EQ(ResetControlMapping(host.Path(), 45), ResetResult::Done);
    EXPECT_EQ(host.Driver().Control(45), sim::FactoryControl(0, 45));

    const auto log = host.Driver().Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, DriverLogEntry::Kind::Open);
    EXPECT_EQ(log[0].mode, platform::DeviceIoMode::Edit);
    EXPECT_EQ(log[1].nCode, kResetControlMapping);
    EXPECT_TRUE(log[1].bSuccess);
    EXPECT_EQ(log[1].aInput, (std::vector<std::uint8_t>{45, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(ResetControlMapping(host.Path(), 94), ResetResult::Refused); // beyond the Ardo's driver
}

TEST(ChannelEndToEnd, BuildStopsAtAFaultyRow)
{
    struct Case
    {
        const char* pszName;
        std::function<void(sim::CSimDriver&)> inject;
        BuildResult::Status status;
        std::size_t nRowsBuilt;
        const char* pszNamed; // reference the error names
    };
    const Case aCases[] = {
        {"factory message without status",
         [](sim::CSimDriver& d) { d.InjectMessage(7, DriverSlot::FactoryPressed, 0x003C7F); },
         BuildResult::Status::MalformedMessage, 5, "Push Button 06"},
        {"user message without status",
         [](sim::CSimDriver& d) { d.InjectMessage(50, DriverSlot::UserReleased, 0x7F); },
         BuildResult::Status::MalformedMessage, 45, "P01"},
        {"user length above 4", [](sim::CSimDriver& d) { d.InjectUserLength(22, 5); },
         BuildResult::Status::BadLength, 3, "Push Button 04"},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CDriverHost host(0);
        c.inject(host.Driver());
        CMapState state = StateFor(0);
        const BuildResult result = BuildControlTable(state, host.Path());
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(state.m_aControls.size(), c.nRowsBuilt);
        if (c.pszNamed)
        {
            EXPECT_NE(result.strError.find(c.pszNamed), std::string::npos) << result.strError;
        }
        // The table itself was never touched.
        EXPECT_EQ(host.Driver().Table()[7], sim::FactoryControl(0, 7));
    }
}

TEST(ChannelEndToEnd, EveryOperationFailsVisiblyWhenTheDriverIsGone)
{
    CDriverHost host(1);
    CMapState state = BuiltState(host, 1);
    host.Driver().Stop();

    CMapState again = StateFor(1);
    const BuildResult result = BuildControlTable(again, host.Path());
    EXPECT_FALSE(result.Built());
    EXPECT_FALSE(result.strError.empty());
    EXPECT_TRUE(again.m_aControls.empty());

    EXPECT_EQ(WriteAndReadBack(state, host.Path(), 0, 0x913C7F, 0x913C00), WriteReadBackResult::Unreachable);
    EXPECT_EQ(ResetControlMapping(host.Path(), 0), ResetResult::Unreachable);
}
