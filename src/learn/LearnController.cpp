#include "learn/LearnController.h"

#include "learn/LearnTexts.h"
#include "learn/MidiPortList.h"
#include "platform/MessageBox.h"

#include <atomic>

namespace
{

constexpr const char* kNoMapMessage = "Please open a map before starting the learning mode";
constexpr const char* kOpenFailedMessage = "Can't open the device.The device may be in use";
constexpr const char* kQuitQuestion = "Are you sure you want to quit learning mode ?";
constexpr const char* kCaption = "Sorvantine";

// A message in one word: status, data-1 and data-2 in the low three bytes, kHasMessage above,
// its time in the high 32 bits.
constexpr std::uint64_t kHasMessage = 1u << 24;

std::uint64_t Pack(const platform::MidiShortMessage& message)
{
    return kHasMessage | message.nStatus | std::uint64_t{message.nData1} << 8 |
           std::uint64_t{message.nData2} << 16 | std::uint64_t{message.nTime} << 32;
}

platform::MidiShortMessage Unpack(std::uint64_t nPacked)
{
    platform::MidiShortMessage message;
    message.nStatus = static_cast<std::uint8_t>(nPacked & 0xFF);
    message.nData1 = static_cast<std::uint8_t>((nPacked >> 8) & 0xFF);
    message.nData2 = static_cast<std::uint8_t>((nPacked >> 16) & 0xFF);
    message.nTime = static_cast<std::uint32_t>(nPacked >> 32);
    return message;
}

} // namespace

// The hand-over of one open port. The MIDI thread stores the newest message and posts a call
// unless one is on its way; the call clears that mark before it takes the message, so a message
// stored after the take always finds the mark clear and posts again. pOwner is read and
// cleared on the user-interface thread only.
struct CLearnController::Inbox
{
    explicit Inbox(platform::IUiThread& uiThreadIn) : uiThread(uiThreadIn) {}

    platform::IUiThread& uiThread; // outlives every port
    std::atomic<std::uint64_t> nNewest{0};
    std::atomic<bool> bPosted{false};
    CLearnController* pOwner = nullptr;

    void Deliver()
    {
        bPosted.store(false);
        const std::uint64_t nPacked = nNewest.exchange(0);
        if (pOwner != nullptr && (nPacked & kHasMessage) != 0)
            pOwner->ShowMessage(Unpack(nPacked));
    }
};

CLearnController::CLearnController(const CMapState& map, LearnState& learn,
                                   platform::IMidiInputService& service, platform::IUiThread& uiThread,
                                   ILearnWindows& windows)
    : m_map(map), m_learn(learn), m_service(service), m_uiThread(uiThread), m_windows(windows)
{
}

CLearnController::~CLearnController()
{
    CloseInput();
}

void CLearnController::OnMidiInput(const std::shared_ptr<Inbox>& pInbox,
                                   const platform::MidiShortMessage& message)
{
    pInbox->nNewest.store(Pack(message));
    if (!pInbox->bPosted.exchange(true))
        pInbox->uiThread.Post(
            [pWeak = std::weak_ptr<Inbox>(pInbox)]
            {
                if (const auto pLive = pWeak.lock())
                    pLive->Deliver();
            });
}

void CLearnController::OnLearn()
{
    if (!m_map.m_bMapOpen)
    {
        platform::ShowMessageBox(kNoMapMessage, "");
        return;
    }
    if (m_learn.m_bLearningDlgClosed)
    {
        m_learn.m_bLearningDlgClosed = false;
        m_windows.DeletePopup();
        m_learn.m_bHasPopup = false;
        ClearLearntMessage();
    }

    // Each line keeps the number of its device: a device whose name cannot be read has no line.
    const std::vector<MidiPortLine> aPorts = ListMidiInputPorts(m_service);
    std::vector<std::string> aLines;
    for (const MidiPortLine& port : aPorts)
        aLines.push_back(port.strText);
    const int nLine = m_windows.RunLearnDialog(aLines, *this);
    if (nLine < 0 || static_cast<std::size_t>(nLine) >= aPorts.size())
        return;

    CloseInput();
    const auto portStart = std::chrono::steady_clock::now();
    auto pInbox = std::make_shared<Inbox>(m_uiThread);
    platform::MidiInputOpenResult opened =
        m_service.Open(aPorts[static_cast<std::size_t>(nLine)].nDevice,
                       [pInbox](platform::MidiShortMessage message) { OnMidiInput(pInbox, message); });
    if (opened.status != platform::MidiInputStatus::Ok || !opened.pInput ||
        opened.pInput->Start() != platform::MidiInputStatus::Ok)
    {
        if (opened.pInput)
            opened.pInput->Close();
        platform::ShowMessageBox(kOpenFailedMessage, kCaption);
        return;
    }
    pInbox->pOwner = this;
    m_pInbox = std::move(pInbox);
    m_hMidiIn = std::move(opened.pInput);

    // Times in the monitor count from the popup's creation; another port's start is later.
    if (!m_learn.m_bHasPopup)
    {
        m_learnStart = portStart;
        m_history.Clear();
    }
    m_nPortStartMs = static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(portStart - m_learnStart).count());

    if (!m_learn.m_bHasPopup)
    {
        ClearLearntMessage();
        m_windows.CreatePopup(*this);
        m_learn.m_bHasPopup = true;
        m_learn.m_bLearning = true;
    }
}

void CLearnController::StopLearning(bool bDeletePopup)
{
    m_learn.m_bLearning = false;
    CloseInput();
    if (bDeletePopup && m_learn.m_bHasPopup)
    {
        m_windows.DeletePopup();
        m_learn.m_bHasPopup = false;
        ClearLearntMessage();
    }
}

bool CLearnController::OnPopupCancel()
{
    if (platform::ShowMessageBox(kQuitQuestion, kCaption, platform::MessageBoxButtons::YesNo) !=
        platform::MessageBoxResult::Yes)
        return false;
    m_learn.m_bLearning = false;
    CloseInput();
    m_learn.m_bLearningDlgClosed = true;
    return true;
}

void CLearnController::OnLearnTextsCleared()
{
    if (m_learn.m_bHasPopup)
        m_windows.ShowPopupTexts(m_learn.m_strMidiText, m_learn.m_strValueText);
}

std::string CLearnController::HistoryLineText(const MidiHistoryEntry& entry) const
{
    return MidiHistoryLineText(entry, m_map.m_aNoteNames);
}

void CLearnController::OnHistoryLineChosen(const MidiHistoryEntry& entry)
{
    if (m_learn.m_bHasPopup)
        Learn(entry.nStatus, entry.nData1, entry.nData2);
}

void CLearnController::ShowMessage(const platform::MidiShortMessage& message)
{
    if (!m_learn.m_bHasPopup)
        return;
    m_history.Add(message.nStatus, message.nData1, message.nData2, m_nPortStartMs + message.nTime);
    m_windows.ShowPopupHistory();
    Learn(message.nStatus, message.nData1, message.nData2);
}

void CLearnController::Learn(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2)
{
    LearntTexts texts = LearntMessageTexts(nStatus, nData1, nData2, m_map.m_bDecimalView, m_map.m_aNoteNames);
    m_learn.m_strMidiText = std::move(texts.strMidi);
    m_learn.m_strValueText = std::move(texts.strValue);
    m_windows.ShowPopupTexts(m_learn.m_strMidiText, m_learn.m_strValueText);
    m_learn.m_bLearnPending = true;
}

void CLearnController::CloseInput()
{
    if (m_hMidiIn)
    {
        m_hMidiIn->Reset();
        // Close retries while the service answers that the port is still busy; once it has
        // returned the callback is not called again.
        m_hMidiIn->Close();
        m_hMidiIn.reset();
    }
    if (m_pInbox)
    {
        m_pInbox->pOwner = nullptr;
        m_pInbox.reset();
    }
}

void CLearnController::ClearLearntMessage()
{
    m_learn.m_strMidiText.clear();
    m_learn.m_strValueText.clear();
    m_learn.m_bLearnPending = false;
}
