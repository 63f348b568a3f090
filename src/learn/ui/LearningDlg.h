#pragma once

#include "learn/LearnController.h"
#include "learn/MidiHistory.h"
#include "widgets/TemplateDialog.h"

#include <cstdint>
#include <deque>
#include <string>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

// The modeless learning popup (template 302, "Message received"): the Midi and Value texts of
// the last message received, and a hint on how to copy them into a control. Enter does nothing;
// the close box and Escape ask the host whether to quit learning, and hide the popup on Yes.
//
// Below the template's area, the line of a learnt press and release, and the MIDI monitor: the
// host's history, newest first, filtered by kind and channel. Double-clicking a line makes its message the
// learnt one. The list follows the history once per event-loop turn, touching only the lines that changed.
class CLearningDlg final : public CTemplateDialog
{
    Q_OBJECT

public:
    // host must outlive the popup.
    CLearningDlg(ILearningPopupHost& host, QWidget* pParent);

    void SetTexts(const std::string& strMidi, const std::string& strValue);
    // The line above the monitor saying where a learnt press and release puts its values; empty
    // leaves the line blank.
    void SetPressRelease(const std::string& strText);
    // The host's history changed: the monitor follows it at the next event-loop turn.
    void HistoryChanged();

    // The monitor's widgets (the filter's two lists and the lines).
    QComboBox* KindFilter() const { return m_pKind; }
    QComboBox* ChannelFilter() const { return m_pChannel; }
    QListWidget* HistoryList() const { return m_pHistory; }
    QLabel* PressReleaseLine() const { return m_pPressRelease; }

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void PlaceClient() override;

private:
    void CreateMonitor();
    MidiHistoryFilter Filter() const;
    // Brings the list up to the host's history; bRebuild fills it anew (a filter change).
    void UpdateHistory(bool bRebuild);
    void OnLineDoubleClicked(QListWidgetItem* pItem);

    ILearningPopupHost& m_host;
    QWidget* m_pMonitor = nullptr;
    QLabel* m_pPressRelease = nullptr;
    QComboBox* m_pKind = nullptr;
    QComboBox* m_pChannel = nullptr;
    QListWidget* m_pHistory = nullptr;
    std::deque<MidiHistoryEntry> m_aShown; // the list's lines, row by row
    std::uint64_t m_nShownAdded = 0;       // the history's LinesAdded when the list last followed it
    bool m_bUpdateQueued = false;
};
