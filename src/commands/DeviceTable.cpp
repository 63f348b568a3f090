#include "commands/DeviceTable.h"

#include "device/DeviceMessages.h"
#include "platform/MessageBox.h"

#include <utility>

CDeviceTable::CDeviceTable(CMapState& map, IDeviceDiscovery& discovery, CEditor& editor, IShell& shell,
                           DeviceIoOpener opener)
    : m_map(map), m_discovery(discovery), m_inUse(discovery.DeviceInUse()), m_editor(editor), m_shell(shell),
      m_opener(std::move(opener))
{
}

FoundDevice CDeviceTable::DeviceInUse() const
{
    return {{m_inUse.DeviceIndex(), m_map.m_nModel, m_map.m_nPrevModel, m_inUse.SelectedDevice()},
            m_inUse.Position().nCount,
            std::nullopt};
}

bool CDeviceTable::OpenDeviceInUse(FoundDevice& found)
{
    if (found.choice.nDeviceIndex == -1 || !m_discovery.OpenDevice(found.choice.nDeviceIndex))
        return false;
    found.link = m_discovery.ReadSymbolicLink();
    return true;
}

void CDeviceTable::Keep(const FoundDevice& found)
{
    m_map.m_nModel = found.choice.nModel;
    m_map.m_nPrevModel = found.choice.nPrevModel;
    m_inUse.Keep({found.choice.nDeviceIndex, found.nDeviceCount}, found.link);
}

void CDeviceTable::PrepareBuiltEditor()
{
    m_editor.ClearSelection();
    m_map.m_bModified = false;
    m_editor.HidePanel();
    EmptyTable();

    const bool bModelChanged = m_map.m_nPrevModel != -1 && m_map.m_nPrevModel != m_map.m_nModel;
    if (bModelChanged)
    {
        m_map.m_aLedButtons.clear();
        m_editor.EmptyControlSelector();
        m_editor.DestroyHotSpots();
    }
    m_map.SetModelCounts(m_map.m_nModel);
    if (bModelChanged)
    {
        m_editor.BuildEditor();
        return;
    }
    m_editor.ResetMarks();
    m_map.m_aLedButtons.clear();
    // The entries carry the device suffix, which follows the number of devices.
    m_editor.FillControlSelector();
}

void CDeviceTable::EmptyTable()
{
    m_map.ClearLists();
    m_editor.ClearMarkerLists();
}

bool CDeviceTable::BuildTable()
{
    m_map.m_bConsoleChanged = false;
    const BuildResult result = BuildControlTable(m_map, Link(), m_opener, m_inUse.Position());
    if (result.Built())
        return true;
    const std::string strText = BuildErrorText(result, m_inUse.Label());
    if (result.status == BuildResult::Status::Unreachable)
    {
        StopUnreachable(strText);
        return false;
    }
    // No half-built table stays behind: nothing may later look up the rows that are missing.
    m_editor.Empty();
    m_shell.SetTitle(kEmptyMapTitle);
    platform::ShowMessageBox(strText, kMapCaption);
    return false;
}

bool CDeviceTable::DeviceInUsePresent() const
{
    if (m_inUse.IsAttached())
        return true;
    platform::ShowMessageBox(DeviceNotConnectedMessage(m_inUse.Label()), kMapCaption);
    return false;
}

void CDeviceTable::StopUnreachable(const std::string& strText)
{
    // What the driver holds now is unknown: the table shown would no longer be true.
    m_editor.Empty();
    m_shell.SetTitle(kEmptyMapTitle);
    platform::ShowMessageBox(strText + GoneNote(), kMapCaption);
}

std::string CDeviceTable::DeviceName() const
{
    const std::string strLabel = m_inUse.Label();
    return strLabel.empty() ? std::string("the device") : strLabel;
}

std::string CDeviceTable::GoneNote()
{
    // Found here rather than by the device event that follows, so that one box says it all.
    return m_discovery.ConfirmDeviceInUse() ? std::string()
                                            : std::string("\nThe device is no longer connected.");
}
