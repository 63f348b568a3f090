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

} // namespace

// The hand-over of one open port. The MIDI thread queues each message and posts a call unless
// one is on its way; the call clears that mark before it takes the queue, so a message queued
// after the take always finds the mark clear and posts again. pOwner is read and cleared on the
// user-interface thread only.
struct CLearnController::Inbox
{
    explicit Inbox(platform::IUiThread& uiThreadIn) : uiThread(uiThreadIn) {}

    platform::IUiThread& uiThread; // outlives every port
    CMidiInbox queue;
    std::atomic<bool> bPosted{false};
    CLearnController* pOwner = nullptr;

    void Deliver()
    {
        bPosted.store(false);
        CMidiInbox::Taken taken = queue.Take();
        if (pOwner != nullptr)
            pOwner->ShowMessages(taken);
    }
};

CLearnController::CLearnController(const CMapState& map, platform::IMidiInputService& service,
                                   platform::IUiThread& uiThread, ILearnWindows& windows)
    : m_map(map), m_service(service), m_uiThread(uiThread), m_windows(windows)
{
}

CLearnController::~CLearnController()
{
    CloseInput();
}

void CLearnController::OnMidiInput(const std::shared_ptr<Inbox>& pInbox,
                                   const platform::MidiShortMessage& message)
{
    pInbox->queue.Push(message);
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

std::optional<LearntMessage> CLearnController::TakeLearntMessage()
{
    const bool bPending = m_learn.m_bLearnPending;
    m_learn.m_bLearnPending = false;
    if (!bPending || !m_learn.m_bLearning || !m_learn.m_bHasPopup || m_learn.m_strMidiText.empty())
        return std::nullopt;
    const bool bPressRelease = !m_learn.m_strPressMidiText.empty();
    return LearntMessage{bPressRelease ? m_learn.m_strPressMidiText : m_learn.m_strMidiText, bPressRelease,
                         m_learn.m_strReleasedText, m_learn.m_strPressedText};
}

std::string CLearnController::LearntValue(bool bFirst) const
{
    if (!m_learn.m_bLearning || !m_learn.m_bHasPopup || m_learn.m_strValueText.empty())
        return {};
    // A learnt press and release gives each field its own value.
    if (m_learn.m_strPressMidiText.empty())
        return m_learn.m_strValueText;
    return bFirst ? m_learn.m_strReleasedText : m_learn.m_strPressedText;
}

void CLearnController::ClearLearntTexts()
{
    if (!m_learn.m_bLearning || !m_learn.m_bHasPopup)
        return;
    ClearTexts();
    m_windows.ShowPopupTexts(m_learn.m_strMidiText, m_learn.m_strValueText);
    m_windows.ShowPopupPressRelease(
        PressReleaseText(m_learn.m_strPressMidiText, m_learn.m_strPressedText, m_learn.m_strReleasedText));
}

std::string CLearnController::HistoryLineText(const MidiHistoryEntry& entry) const
{
    return MidiHistoryLineText(entry, m_map.m_aNoteNames);
}

void CLearnController::OnHistoryLineChosen(const MidiHistoryEntry& entry)
{
    if (!m_learn.m_bHasPopup || entry.bNotShown)
        return;
    m_presses.Clear();
    Learn(entry.nStatus, entry.nData1, entry.nData2, std::nullopt);
}

void CLearnController::ShowMessages(const CMidiInbox::Taken& taken)
{
    if (!m_learn.m_bHasPopup || !taken.newest)
        return;
    std::optional<PressRelease> pair;
    for (const platform::MidiShortMessage& message : taken.aMessages)
    {
        m_history.Add(message.nStatus, message.nData1, message.nData2, m_nPortStartMs + message.nTime);
        pair = m_presses.Add(message.nStatus, message.nData1, message.nData2, message.nTime);
    }
    if (taken.nLost > 0)
    {
        m_history.AddNotShown(taken.nLost, m_nPortStartMs + taken.newest->nTime);
        // What came between is unknown: no press is waiting for its release.
        m_presses.Clear();
        pair.reset();
    }
    m_windows.ShowPopupHistory();
    // The popup shows the newest message received, taken or lost; a message queued after the
    // take comes with the next call.
    const platform::MidiShortMessage& last =
        taken.nLost > 0 || taken.aMessages.empty() ? *taken.newest : taken.aMessages.back();
    Learn(last.nStatus, last.nData1, last.nData2, pair);
}

void CLearnController::Learn(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2,
                             const std::optional<PressRelease>& pair)
{
    const bool bDecimal = m_map.m_bDecimalView;
    LearntTexts texts = LearntMessageTexts(nStatus, nData1, nData2, bDecimal, m_map.m_aNoteNames);
    m_learn.m_strMidiText = std::move(texts.strMidi);
    m_learn.m_strValueText = std::move(texts.strValue);
    m_learn.m_strPressMidiText.clear();
    m_learn.m_strPressedText.clear();
    m_learn.m_strReleasedText.clear();
    if (pair)
    {
        LearntTexts pressed =
            LearntMessageTexts(pair->nStatus, pair->nData1, pair->nPressed, bDecimal, m_map.m_aNoteNames);
        m_learn.m_strPressMidiText = std::move(pressed.strMidi);
        m_learn.m_strPressedText = std::move(pressed.strValue);
        m_learn.m_strReleasedText =
            LearntMessageTexts(pair->nStatus, pair->nData1, pair->nReleased, bDecimal, m_map.m_aNoteNames)
                .strValue;
    }
    m_windows.ShowPopupTexts(m_learn.m_strMidiText, m_learn.m_strValueText);
    m_windows.ShowPopupPressRelease(
        PressReleaseText(m_learn.m_strPressMidiText, m_learn.m_strPressedText, m_learn.m_strReleasedText));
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
    m_presses.Clear();
}

void CLearnController::ClearTexts()
{
    m_learn.m_strMidiText.clear();
    m_learn.m_strValueText.clear();
    m_learn.m_strPressMidiText.clear();
    m_learn.m_strPressedText.clear();
    m_learn.m_strReleasedText.clear();
}

void CLearnController::ClearLearntMessage()
{
    ClearTexts();
    m_learn.m_bLearnPending = false;
}
