#pragma once
// A stand-in for the main window in the tests of the commands that reach it through its
// interfaces: the picture, the shell and the device selection dialog.
#include "device/DeviceChooser.h"
#include "editor/PictureView.h"
#include "editor/Shell.h"
#include "model/MapState.h"

#include <string>
#include <vector>

namespace test_support
{

// Records what it was asked, in order, in one list (the marks and the titles in lists of their
// own); the device selection answers m_nDeviceLine.
class CRecordingWindow final : public IPictureView, public IShell, public IDeviceSelectionDialog
{
public:
    explicit CRecordingWindow(const CMapState& state) : m_state(state) {}

    std::vector<std::string> m_aCalls;
    std::vector<std::string> m_aMarks;
    std::vector<std::string> m_aTitles;
    int m_nDeviceLine = -1; // the dialog's answer

    void BuildEditor() override { m_aCalls.emplace_back("BuildEditor " + std::to_string(m_state.m_nModel)); }
    void DestroyHotSpots() override { m_aCalls.emplace_back("DestroyHotSpots"); }
    void ShowStartPicture() override { m_aCalls.emplace_back("ShowStartPicture"); }
    void ResetMarks() override { m_aCalls.emplace_back("ResetMarks"); }
    void ShowShiftLayer(Deck) override {}
    void ShowCtrlLayer() override {}
    void ShowViewTab(int) override {}
    void SetFound(ControlKind, int, bool) override {}
    void ClearFound() override {}

    void SetTitle(const std::string& strTitle) override { m_aTitles.push_back(strTitle); }
    void EnableFileItems(bool bWithLoad) override
    {
        m_aCalls.emplace_back(bWithLoad ? "EnableFileItems" : "EnableFileItems but Load");
    }

    int Run(const std::vector<std::string>&) override
    {
        m_aCalls.emplace_back("RunDeviceSelection");
        return m_nDeviceLine;
    }

    void MarkNormal(ControlKind kind, int nNumber) override { Mark("Normal", kind, nNumber); }
    void MarkModified(ControlKind kind, int nNumber) override { Mark("Modified", kind, nNumber); }
    void MarkSelected(ControlKind kind, int nNumber) override { Mark("Selected", kind, nNumber); }
    void MarkConflict(ControlKind kind, int nNumber) override { Mark("Conflict", kind, nNumber); }
    void MarkConflictPrompt(ControlKind kind, int nNumber) override { Mark("Prompt", kind, nNumber); }

private:
    void Mark(const char* pszLook, ControlKind kind, int nNumber)
    {
        m_aMarks.push_back(std::string(pszLook) + " " + KindText(kind) + " " + std::to_string(nNumber));
    }

    const CMapState& m_state;
};

} // namespace test_support
