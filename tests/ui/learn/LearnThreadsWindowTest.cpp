// Learning while the console's port streams messages in, in the real main window: the popup
// ends on the last message, and the window closes promptly with the port still playing. Also
// run under ThreadSanitizer.
#include "LearnWindowFixture.h"

#include <atomic>
#include <chrono>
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
