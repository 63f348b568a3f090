#include "files/NewReset.h"

#include "device/DeviceAccess.h"
#include "device/DeviceMessages.h"
#include "model/ModelTables.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <utility>

namespace
{

constexpr const char* kCaption = "Sorvantine";
constexpr const char* kNoDevices = "No compatible devices were detected.";
// The window's own title, shown while no map is open.
constexpr const char* kEmptyTitle = "Sorvantine";
constexpr int kNoIsDefault = 1;

bool IsModel(int nModel)
{
    return nModel == 0 || nModel == 1;
}

bool AskYes(const char* pszText, int nDefaultButton = 0)
{
    return platform::ShowMessageBox(pszText, kCaption, platform::MessageBoxButtons::YesNo,
                                    platform::MessageBoxIcon::None,
                                    nDefaultButton) == platform::MessageBoxResult::Yes;
}

std::string DeviceName(const DeviceState& device)
{
    return device.m_strDeviceLabel.empty() ? std::string("the device") : device.m_strDeviceLabel;
}

} // namespace

CMapCommands::CMapCommands(CSorvantineState& state, IDeviceDiscovery& discovery, CDeviceChooser& chooser,
                           CEditor& editor, IShell& shell, DeviceIoOpener opener)
    : m_state(state), m_map(state.map), m_device(state.device), m_discovery(discovery), m_chooser(chooser),
      m_editor(editor), m_shell(shell), m_opener(std::move(opener))
{
}

bool CMapCommands::OpenDeviceForNew()
{
    if (!m_device.m_bInterfaceCreated && !m_discovery.BindDJApi())
    {
        platform::ShowMessageBox(kNoDevices, kCaption);
        return false;
    }
    m_device.m_bInterfaceCreated = true;

    m_map.m_nDeviceCount = m_discovery.EnumerateDevices(false, false, -1);
    if (m_map.m_nDeviceCount == 0)
    {
        platform::ShowMessageBox(kNoDevices, kCaption);
        return false;
    }

    bool bOpened = false;
    if (m_map.m_nDeviceCount == 1)
    {
        bOpened = m_discovery.OpenDevice(m_map.m_nDeviceIndex);
    }
    else
    {
        m_chooser.ChooseDevice();
        m_map.m_nDeviceIndex = m_device.m_nSelectedDevice;
        bOpened = m_map.m_nDeviceIndex != -1 && m_discovery.OpenDevice(m_map.m_nDeviceIndex);
    }
    if (bOpened)
    {
        m_discovery.ReadSymbolicLink();
    }
    return bOpened && m_map.m_nDeviceIndex != -1 && IsModel(m_map.m_nModel);
}

void CMapCommands::New()
{
    // What the enumeration changes before it is known whether a device opens.
    const int nModel = m_map.m_nModel;
    const int nPrevModel = m_map.m_nPrevModel;
    const int nDeviceIndex = m_map.m_nDeviceIndex;
    const int nDeviceCount = m_map.m_nDeviceCount;
    const std::string strLink = m_device.m_strSymbolicLink;
    const std::string strLabel = m_device.m_strDeviceLabel;
    if (!OpenDeviceForNew())
    {
        // The open map stays the map of its own model and device, so that Reset and Save keep
        // working on the table it shows.
        if (m_map.m_bMapOpen)
        {
            m_map.m_nModel = nModel;
            m_map.m_nPrevModel = nPrevModel;
            m_map.m_nDeviceIndex = nDeviceIndex;
            m_map.m_nDeviceCount = nDeviceCount;
            m_device.m_strSymbolicLink = strLink;
            m_device.m_strDeviceLabel = strLabel;
        }
        return;
    }
    // The device was just opened: it is present for the requests that follow, the factory
    // question's Reset among them.
    m_device.m_bDeviceAttached = true;

    if (m_map.m_bMapOpen)
    {
        if (m_map.m_bModified && AskYes("Do you want to save a copy of your current midi map?") && m_save)
        {
            m_save();
        }
        SetUntitled();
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
        }
        else
        {
            m_editor.ResetMarks();
            m_map.m_aLedButtons.clear();
            // The entries carry the device suffix, which follows the number of devices.
            m_editor.FillControlSelector();
        }
        if (!BuildTable() || !FactoryQuestion())
        {
            return;
        }
        m_device.m_bDeviceAttached = true;
        m_map.m_bConsoleChanged = false;
        return;
    }

    SetUntitled();
    m_shell.EnableFileItems(true);
    m_map.SetModelCounts(m_map.m_nModel);
    if (!BuildTable())
    {
        return;
    }
    m_editor.BuildEditor();
    m_map.m_bMapOpen = true;
    if (!FactoryQuestion())
    {
        return;
    }
    m_device.m_bDeviceAttached = true;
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

bool CMapCommands::DeviceInUsePresent() const
{
    if (m_device.m_bDeviceAttached)
    {
        return true;
    }
    platform::ShowMessageBox(DeviceNotConnectedMessage(m_device.m_strDeviceLabel), kCaption);
    return false;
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
    if (!DeviceInUsePresent())
    {
        return true;
    }

    // Every number the driver holds, including those without a row (the Ardo's 45). A number
    // the driver refuses is not reported: the table read below shows what the driver holds. A
    // driver that cannot be reached stops the command at once.
    const int nNumbers = GetModelTable(m_map.m_nModel).nDriverControlCount;
    for (int k = 0; k < nNumbers; ++k)
    {
        if (ResetControlMapping(m_device.m_strSymbolicLink, static_cast<std::uint32_t>(k), m_opener) ==
            ResetResult::Unreachable)
        {
            // What the driver holds now is unknown: the table shown would no longer be true.
            m_editor.Empty();
            m_shell.SetTitle(kEmptyTitle);
            platform::ShowMessageBox("The driver of " + DeviceName(m_device) +
                                         " could not be reached: the factory settings were restored for " +
                                         std::to_string(k) + " of " + std::to_string(nNumbers) + " controls." +
                                         GoneNote(),
                                     kCaption);
            return false;
        }
    }

    m_editor.ClearSelection();
    m_map.m_bModified = false;
    m_editor.HidePanel();
    EmptyTable();
    m_editor.ResetMarks();
    m_map.m_aLedButtons.clear();
    if (!BuildTable())
    {
        return false;
    }
    // Dealt with here: a later Reset asks its question again even if some number kept its user
    // settings.
    m_map.m_bConsoleChanged = false;
    SetUntitled();
    return true;
}

void CMapCommands::EmptyTable()
{
    m_map.ClearLists();
    m_editor.ClearMarkerLists();
}

bool CMapCommands::BuildTable()
{
    m_map.m_bConsoleChanged = false;
    const BuildResult result = BuildControlTable(m_map, m_device.m_strSymbolicLink, m_opener);
    if (result.Built())
    {
        return true;
    }
    // No half-built table stays behind: nothing may later look up the rows that are missing.
    m_editor.Empty();
    m_shell.SetTitle(kEmptyTitle);
    const std::string strNote = result.status == BuildResult::Status::Unreachable ? GoneNote() : std::string();
    platform::ShowMessageBox(BuildErrorText(result, m_device.m_strDeviceLabel) + strNote, kCaption);
    return false;
}

std::string CMapCommands::GoneNote()
{
    // Found here rather than by the device event that follows, so that one box says it all.
    return m_discovery.ConfirmDeviceInUse() ? std::string() : std::string("\nThe device is no longer connected.");
}

void CMapCommands::SetUntitled()
{
    m_shell.SetTitle(kUntitledMapTitle);
    m_map.m_strMapName.clear();
    m_map.m_strMapPath.clear();
}
