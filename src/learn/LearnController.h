#pragma once

#include "editor/LearntMessage.h"
#include "learn/LearntPress.h"
#include "learn/MidiHistory.h"
#include "learn/MidiInbox.h"
#include "model/MapState.h"
#include "platform/MidiInput.h"
#include "platform/UiThread.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the port dialog asks of learning while it is open: its button reads and does "Stop
// Learning" while learning runs.
class ILearnDialogHost
{
public:
    virtual ~ILearnDialogHost() = default;
    ILearnDialogHost(const ILearnDialogHost&) = delete;
    ILearnDialogHost& operator=(const ILearnDialogHost&) = delete;

    virtual bool IsLearning() const = 0;
    virtual void StopLearning(bool bDeletePopup) = 0;

protected:
    ILearnDialogHost() = default;
};

// What the popup asks of learning.
class ILearningPopupHost
{
public:
    virtual ~ILearningPopupHost() = default;
    ILearningPopupHost(const ILearningPopupHost&) = delete;
    ILearningPopupHost& operator=(const ILearningPopupHost&) = delete;

    // The popup's close box or Escape; true when the popup is to be hidden.
    virtual bool OnPopupCancel() = 0;
    // The monitor: the messages received since learning started, and the text of one line.
    virtual const CMidiHistory& History() const = 0;
    virtual std::string HistoryLineText(const MidiHistoryEntry& entry) const = 0;
    // A line of the monitor chosen: its message becomes the learnt one, as if it had just arrived.
    virtual void OnHistoryLineChosen(const MidiHistoryEntry& entry) = 0;

protected:
    ILearningPopupHost() = default;
};

// The two learning dialogs as learning drives them: the modal port dialog and the modeless
// popup. The program's are Qt dialogs (learn/ui); tests give their own.
class ILearnWindows
{
public:
    virtual ~ILearnWindows() = default;
    ILearnWindows(const ILearnWindows&) = delete;
    ILearnWindows& operator=(const ILearnWindows&) = delete;

    // Runs the port dialog modally over these lines; the chosen line's position, or -1.
    virtual int RunLearnDialog(const std::vector<std::string>& aLines, ILearnDialogHost& host) = 0;
    // Creates and shows the popup, with empty texts; host must outlive it.
    virtual void CreatePopup(ILearningPopupHost& host) = 0;
    // Deletes the popup, shown or hidden; nothing when there is none.
    virtual void DeletePopup() = 0;
    virtual void ShowPopupTexts(const std::string& strMidi, const std::string& strValue) = 0;
    // The line saying where a learnt press and release puts its values; empty hides it.
    virtual void ShowPopupPressRelease(const std::string& strText) = 0;
    // The host's history changed: the popup's monitor shows it at its next update.
    virtual void ShowPopupHistory() = 0;

protected:
    ILearnWindows() = default;
};

// The members of learning mode.
struct LearnState
{
    bool m_bLearning = false;          // a MIDI input port is open and the popup is shown
    bool m_bLearnPending = false;      // a learnt message waits for the next selection
    bool m_bLearningDlgClosed = false; // the user closed the popup
    bool m_bHasPopup = false;          // the popup exists (shown or hidden)
    // The popup's texts of the last message received, in the notation of the panel.
    std::string m_strMidiText;
    std::string m_strValueText;
    // A learnt press and its release: the press's Midi text and the two values, in the same
    // notation. Empty when the learnt message is a single one.
    std::string m_strPressMidiText;
    std::string m_strPressedText;
    std::string m_strReleasedText;
};

// Learning mode: the Learn command, the MIDI input port it opens, the popup showing the last
// message received, and the learnt message that the property panel asks for.
//
// Threads: the port's callback runs on the MIDI service's thread and touches nothing but a
// hand-over queue of its own (CMidiInbox): it queues the message and posts one call to the
// user-interface thread when none is on its way. That call takes every message queued, adds
// each to the monitor's history, and makes the popup's texts of the newest once, so a flood of
// messages costs one update per event-loop turn and the last message is always the one shown.
// Messages that find the queue full are counted, and the monitor says how many were not shown.
// Everything else runs on the user-interface thread. The callback never waits for that thread,
// so closing the port there cannot deadlock.
//
// A press followed by its release (CPressTracker) is learnt as the press's message with both
// values; the popup's texts still show the last message received.
//
// map, service, uiThread and windows must outlive the controller.
class CLearnController final : public ILearnDialogHost, public ILearningPopupHost, public ILearntMessages
{
public:
    CLearnController(const CMapState& map, platform::IMidiInputService& service,
                     platform::IUiThread& uiThread, ILearnWindows& windows);
    // Closes the port; posted messages still on their way are dropped.
    ~CLearnController() override;
    CLearnController(const CLearnController&) = delete;
    CLearnController& operator=(const CLearnController&) = delete;

    // Options > "Learn".
    void OnLearn();
    // Ends learning and closes the port; with bDeletePopup the popup goes too.
    void StopLearning(bool bDeletePopup) override;
    bool IsLearning() const override { return m_learn.m_bLearning; }
    // Asks whether to quit; on Yes learning ends, the port is closed and the popup is to be hidden.
    bool OnPopupCancel() override;
    std::optional<LearntMessage> TakeLearntMessage() override;
    std::string LearntValue(bool bFirst) const override;
    void ClearLearntTexts() override;
    const LearnState& Learning() const { return m_learn; }

    const CMidiHistory& History() const override { return m_history; }
    std::string HistoryLineText(const MidiHistoryEntry& entry) const override;
    void OnHistoryLineChosen(const MidiHistoryEntry& entry) override;

    bool IsPortOpen() const { return m_hMidiIn != nullptr; }

private:
    struct Inbox;

    // Runs on the MIDI service's thread.
    static void OnMidiInput(const std::shared_ptr<Inbox>& pInbox, const platform::MidiShortMessage& message);
    // The messages taken from the inbox, on the user-interface thread.
    void ShowMessages(const CMidiInbox::Taken& taken);
    // The learnt message becomes these bytes, with the press and release pair when there is one:
    // the popup's texts and the pending flag.
    void Learn(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2,
               const std::optional<PressRelease>& pair);
    // Resets and closes the open port, if any.
    void CloseInput();
    void ClearTexts();
    void ClearLearntMessage();

    const CMapState& m_map;
    LearnState m_learn;
    platform::IMidiInputService& m_service;
    platform::IUiThread& m_uiThread;
    ILearnWindows& m_windows;
    std::unique_ptr<platform::IMidiInput> m_hMidiIn;
    std::shared_ptr<Inbox> m_pInbox; // of the open port
    CMidiHistory m_history;
    CPressTracker m_presses;                            // of the open port
    std::chrono::steady_clock::time_point m_learnStart; // when the popup was created
    std::uint32_t m_nPortStartMs = 0; // the open port's start, in milliseconds since m_learnStart
};
