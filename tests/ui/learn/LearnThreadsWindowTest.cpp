// Learning while the console's port streams messages in, in the real main window: the popup
// ends on the last message, every message reaches the monitor (or is counted there as not
// shown), and the window closes promptly with the port still playing. Also run under
// ThreadSanitizer.
#include "LearnWindowFixture.h"

#include "ConsoleProtocol.h"

#include <QListWidget>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// Streams a message from device 1's port on a thread of its own, nCount times over nMilliseconds.
class CStream
{
public:
    CStream(const CConsoleProcess& console, const std::string& strBytes, int nCount, int nMilliseconds)
        : m_thread(
              [this, folder = console.Folder(), binDir = console.BinDir(), strBytes, nCount, nMilliseconds]
              {
                  m_nResult =
                      CConsoleProcess::RunIn(folder, binDir,
                                             "midi 1 '" + strBytes + "' --repeat " + std::to_string(nCount) +
                                                 " --over " + std::to_string(nMilliseconds));
                  m_bDone = true;
              })
    {
    }
    ~CStream() { Join(); }
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    bool Done() const { return m_bDone; }
    // The command's exit code, once it has ended.
    int Join()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_nResult;
    }

private:
    std::atomic<int> m_nResult{-1};
    std::atomic<bool> m_bDone{false};
    std::thread m_thread;
};

TEST_F(LearnWindowTest, AFloodEndsWithItsLastMessageShown)
{
    Open("belvik");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().OnCommand(kIdcHexView);
    Learn(kBelvikPort);
    {
        CStream stream(m_console, "b0 07 01", 5000, 500);
        EXPECT_TRUE(WaitFor([&] { return stream.Done(); }, 10000));
        EXPECT_EQ(stream.Join(), 0);
    }
    Midi(1, "b1 08 02");
    EXPECT_TRUE(WaitFor([this] { return PopupShows("B1 08", "02"); }));
    QTest::qWait(100);
    EXPECT_TRUE(PopupShows("B1 08", "02"));
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    EXPECT_EQ(Dlg().Item<QLineEdit>(kIdcUserMidi)->text(), "b1 08");
}

// The monitor's lines, newest first.
std::vector<std::string> Lines(const QListWidget& list)
{
    std::vector<std::string> aLines;
    for (int i = 0; i < list.count(); ++i)
        aLines.push_back(list.item(i)->text().toStdString());
    return aLines;
}

// How many messages a monitor line stands for: 1, the count of a folded run ("  x12"), or the
// messages not shown ("  15 messages not shown").
std::uint64_t MessagesOf(const std::string& strLine)
{
    if (const std::size_t nAt = strLine.find(" ms  "); strLine.find(" not shown") != std::string::npos)
        return std::stoull(strLine.substr(nAt + 5));
    if (const std::size_t nAt = strLine.rfind("  x"); nAt != std::string::npos)
        return std::stoull(strLine.substr(nAt + 3));
    return 1;
}

// Five different messages sent 2.5 ms apart, so that two or three share one cycle of the
// server: every one has its line, in order, in each of 100 rounds.
TEST_F(LearnWindowTest, FiveMessagesAFewMillisecondsApartAreAllShownInOrder)
{
    Open("belvik");
    Learn(kBelvikPort);
    ASSERT_NE(Popup(), nullptr);
    const QListWidget& list = *Popup()->HistoryList();
    const std::string strFolder = m_console.Folder().string();
    constexpr int kRounds = 100;
    int nRoundsShown = 0;
    for (int nRound = 0; nRound < kRounds; ++nRound)
    {
        std::vector<std::string> aSent;
        for (int i = 0; i < 5; ++i)
        {
            char szBytes[16];
            std::snprintf(szBytes, sizeof(szBytes), "%02X %02X %02X", 0x90 + i, nRound, 0x40 + i);
            aSent.push_back(szBytes);
        }
        const int nLinesBefore = list.count();
        std::atomic<int> nSent{0};
        std::thread sender(
            [&]
            {
                auto next = std::chrono::steady_clock::now();
                for (const std::string& strBytes : aSent)
                {
                    std::this_thread::sleep_until(next);
                    if (sim::CallConsole(strFolder, {"midi", "1", strBytes}, 5s).bOk)
                        ++nSent;
                    next += 2500us;
                }
            });
        const bool bShown = WaitFor(
            [&]
            {
                return list.count() >=
                           std::min<int>(nLinesBefore + 5, static_cast<int>(CMidiHistory::kCapacity)) &&
                       list.item(0)->text().toStdString().find(aSent.back()) != std::string::npos;
            });
        sender.join();
        ASSERT_EQ(nSent.load(), 5);
        const std::vector<std::string> aLines = Lines(list);
        ASSERT_TRUE(bShown && aLines.size() >= 5)
            << "round " << nRound << ": " << testing::PrintToString(aLines);
        bool bInOrder = true;
        for (int i = 0; i < 5; ++i)
            bInOrder =
                bInOrder && aLines[static_cast<std::size_t>(4 - i)].find(
                                " ms  " + aSent[static_cast<std::size_t>(i)] + "  ") != std::string::npos;
        EXPECT_TRUE(bInOrder) << "round " << nRound << ": " << testing::PrintToString(aLines);
        nRoundsShown += bInOrder ? 1 : 0;
    }
    EXPECT_EQ(nRoundsShown, kRounds);
}

// 20,000 messages in a second, five messages of 4,000 repeats each: the monitor's lines account
// for every one of them, folded or counted as not shown, and the popup ends on the last.
TEST_F(LearnWindowTest, AFloodOfTwentyThousandIsAccountedForInTheMonitor)
{
    Open("belvik");
    Learn(kBelvikPort);
    ASSERT_NE(Popup(), nullptr);
    const QListWidget& list = *Popup()->HistoryList();
    const std::string strFolder = m_console.Folder().string();
    const char* const aBytes[] = {"b0 07 01", "b0 07 02", "91 24 7f", "b0 07 01", "b2 10 40"};
    std::atomic<bool> bSent{false};
    std::atomic<int> nFailed{0};
    std::thread sender(
        [&]
        {
            for (const char* pszBytes : aBytes)
                if (!sim::CallConsole(strFolder, {"midi", "1", pszBytes, "4000", "200"}, 30s).bOk)
                    ++nFailed;
            bSent = true;
        });
    const auto total = [&]
    {
        std::uint64_t nTotal = 0;
        for (const std::string& strLine : Lines(list))
            nTotal += MessagesOf(strLine);
        return nTotal;
    };
    EXPECT_TRUE(WaitFor([&] { return bSent.load() && total() >= 20000; }, 20000));
    sender.join();
    ASSERT_EQ(nFailed.load(), 0);
    QTest::qWait(100);
    const std::vector<std::string> aLines = Lines(list);
    EXPECT_EQ(total(), 20000u) << testing::PrintToString(aLines);
    EXPECT_TRUE(PopupShows("CC 16", "64"))
        << PopupText(kIdcLearningMidi).toStdString() << " " << PopupText(kIdcLearningValue).toStdString();
    // The five runs, oldest last, between any lines of messages not shown.
    std::vector<std::string> aRuns;
    for (const std::string& strLine : aLines)
        if (strLine.find(" not shown") == std::string::npos)
            aRuns.push_back(strLine.substr(strLine.find(" ms  ") + 5, 8));
    EXPECT_EQ(aRuns, (std::vector<std::string>{"B2 10 40", "B0 07 01", "91 24 7F", "B0 07 02", "B0 07 01"}))
        << testing::PrintToString(aLines);
    SaveScreenshot(*Popup(), "learn-monitor-flood.png");
}

TEST_F(LearnWindowTest, ClosingTheProgramWhileMessagesStreamInEndsPromptly)
{
    Open("belvik");
    Learn(kBelvikPort);
    CStream stream(m_console, "b0 07 01", 20000, 2000);
    EXPECT_TRUE(WaitFor([this] { return PopupShows("CC 7", "01"); }));
    EXPECT_FALSE(stream.Done());
    const auto start = std::chrono::steady_clock::now();
    m_pDlg.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    // Calls posted by the port before it closed run now and find nothing.
    QTest::qWait(100);
    EXPECT_EQ(stream.Join(), 0);
}

} // namespace
