#include "commands/MapCommands.h"

#include "model/ModelTables.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <utility>

namespace
{

constexpr int kNoIsDefault = 1;

bool IsModel(int nModel)
{
    return nModel == 0 || nModel == 1;
}

bool AskYes(const char* pszText, int nDefaultButton = 0)
{
    return platform::ShowMessageBox(pszText, kMapCaption, platform::MessageBoxButtons::YesNo,
                                    platform::MessageBoxIcon::None,
                                    nDefaultButton) == platform::MessageBoxResult::Yes;
}

} // namespace

CMapCommands::CMapCommands(CMapState& map, IDeviceDiscovery& discovery, CDeviceChooser& chooser,
                           CEditor& editor, IShell& shell, DeviceIoOpener opener)
    : m_map(map), m_discovery(discovery), m_inUse(discovery.DeviceInUse()), m_chooser(chooser),
      m_editor(editor), m_shell(shell), m_table(map, discovery, editor, shell, std::move(opener))
{
}

bool CMapCommands::OpenDeviceForNew(FoundDevice& found)
{
    if (!m_inUse.IsInterfaceCreated() && !m_discovery.BindDJApi())
    {
        platform::ShowMessageBox(kNoDevicesMessage, kMapCaption);
        return false;
    }
    m_inUse.MarkInterfaceCreated();

    const DeviceList list = m_discovery.EnumerateDevices(false, -1);
    found.choice = ChooseAfterEnumeration(list, found.choice, false);
    found.nDeviceCount = list.nFound;
    if (list.nFound == 0)
    {
        platform::ShowMessageBox(kNoDevicesMessage, kMapCaption);
        return false;
    }

    if (list.nFound > 1)
    {
        found.choice = m_chooser.ChooseDevice(found.choice);
        found.choice.nDeviceIndex = found.choice.nSelected;
    }
    return m_table.OpenDeviceInUse(found) && IsModel(found.choice.nModel);
}

void CMapCommands::New()
{
    FoundDevice found = m_table.DeviceInUse();
    const bool bOpened = OpenDeviceForNew(found);
    // The open map stays the map of its own model and device when no device opened, so that
    // Reset and Save keep working on the table it shows; without one the search's findings stay.
    if (bOpened || !m_map.m_bMapOpen)
        m_table.Keep(found);
    if (!bOpened)
        return;
    // The device was just opened: it is present for the requests that follow, the factory
    // question's Reset among them.
    m_inUse.SetAttached(true);
    // A new table: nothing before it can be undone.
    m_editor.History().Clear();

    if (m_map.m_bMapOpen)
    {
        if (m_map.m_bModified && AskYes("Do you want to save a copy of your current midi map?") && m_save)
        {
            m_save();
        }
        SetUntitled();
        m_table.PrepareBuiltEditor();
        if (!m_table.BuildTable() || !FactoryQuestion())
        {
            return;
        }
        m_inUse.SetAttached(true);
        m_map.m_bConsoleChanged = false;
        return;
    }

    SetUntitled();
    m_shell.EnableFileItems(true);
    m_map.SetModelCounts(m_map.m_nModel);
    if (!m_table.BuildTable())
    {
        return;
    }
    m_editor.BuildEditor();
    m_map.m_bMapOpen = true;
    if (!FactoryQuestion())
    {
        return;
    }
    m_inUse.SetAttached(true);
    m_map.m_bConsoleChanged = false;
}

bool CMapCommands::FactoryQuestion()
{
    if (!m_map.m_bConsoleChanged)
    {
        return true;
    }
    if (AskYes("The console settings are not the default ones. Would you like to reset all controls?"))
    {
        return Reset();
    }
    m_editor.RecomputeMarkers();
    return true;
}

bool CMapCommands::Reset()
{
    if (!IsModel(m_map.m_nModel) || m_map.m_aControls.empty())
    {
        return true;
    }
    if (!m_map.m_bConsoleChanged &&
        !AskYes("Are you sure you want to reset to factory settings?", kNoIsDefault))
    {
        return true;
    }
    if (!m_table.DeviceInUsePresent())
    {
        return true;
    }
    m_editor.History().Begin("Reset");

    // Every number the driver holds, including those without a row (the Ardo's 45). A number
    // the driver refuses is not reported: the table read below shows what the driver holds. A
    // driver that cannot be reached stops the command at once.
    const int nNumbers = GetModelTable(m_map.m_nModel).nDriverControlCount;
    for (int k = 0; k < nNumbers; ++k)
    {
        if (ResetControlMapping(m_table.Link(), static_cast<std::uint32_t>(k), m_table.Opener()) ==
            ResetResult::Unreachable)
        {
            m_table.StopUnreachable("The driver of " + m_table.DeviceName() +
                                    " could not be reached: the factory settings were restored for " +
                                    std::to_string(k) + " of " + std::to_string(nNumbers) + " controls.");
            return false;
        }
    }

    m_editor.ClearSelection();
    m_map.m_bModified = false;
    m_editor.HidePanel();
    m_table.EmptyTable();
    m_editor.ResetMarks();
    m_map.m_aLedButtons.clear();
    if (!m_table.BuildTable())
    {
        return false;
    }
    // Dealt with here: a later Reset asks its question again even if some number kept its user
    // settings.
    m_map.m_bConsoleChanged = false;
    SetUntitled();
    m_editor.History().Commit();
    return true;
}

void CMapCommands::SetUntitled()
{
    m_shell.SetTitle(kUntitledMapTitle);
    m_map.m_strMapName.clear();
    m_map.m_strMapPath.clear();
}
