#include "files/NewReset.h"

#include "device/DeviceAccess.h"
#include "model/ModelTables.h"
#include "platform/MessageBox.h"

#include <cstdint>
#include <utility>

namespace
{

constexpr const char* kCaption = "Sorvantine";
constexpr const char* kNoDevices = "No compatible devices were detected.";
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

} // namespace

CMapCommands::CMapCommands(CMapState& state, IDeviceDiscovery& discovery, IMapHost& host,
                           DeviceIoOpener opener)
    : m_state(state), m_discovery(discovery), m_host(host), m_opener(std::move(opener))
{
}

void CMapCommands::ChooseDevice()
{
    // A stale choice of an earlier run must not be taken for this one's.
    int& nSelected = m_discovery.SelectedDevice();
    nSelected = -1;

    bool& bInterfaceCreated = m_discovery.InterfaceCreated();
    if (!bInterfaceCreated)
    {
        if (!m_discovery.BindDJApi())
        {
            return;
        }
        bInterfaceCreated = true;
    }

    const int nCount = m_discovery.EnumerateDevices(true, false, -1);
    if (nCount == 0)
    {
        platform::ShowMessageBox(kNoDevices, "");
        return;
    }
    if (nCount == 1)
    {
        // The enumeration has taken the device and its model already; taking the model a second
        // time would hide a model change from New.
        platform::ShowMessageBox("One compatible device was detected.", "");
        return;
    }

    const int nLine = m_host.RunDeviceSelection();
    if (nLine < 0)
    {
        return;
    }
    // The dialog's lines skip devices that could not be opened, so a line is not an index.
    nSelected = m_discovery.EnumerationIndexOfLine(nLine);
    const auto& aNames = m_discovery.DeviceNames();
    if (nSelected != -1 && static_cast<std::size_t>(nLine) < aNames.size())
    {
        m_state.m_nPrevModel = m_state.m_nModel;
        m_state.m_nModel = ModelOfName(aNames[static_cast<std::size_t>(nLine)]);
    }
}

bool CMapCommands::OpenDeviceForNew()
{
    bool& bInterfaceCreated = m_discovery.InterfaceCreated();
    if (!bInterfaceCreated && !m_discovery.BindDJApi())
    {
        platform::ShowMessageBox(kNoDevices, kCaption);
        return false;
    }
    bInterfaceCreated = true;

    m_state.m_nDeviceCount = m_discovery.EnumerateDevices(false, false, -1);
    if (m_state.m_nDeviceCount == 0)
    {
        platform::ShowMessageBox(kNoDevices, kCaption);
        return false;
    }

    bool bOpened = false;
    if (m_state.m_nDeviceCount == 1)
    {
        bOpened = m_discovery.OpenDevice(m_state.m_nDeviceIndex);
    }
    else
    {
        ChooseDevice();
        m_state.m_nDeviceIndex = m_discovery.SelectedDevice();
        bOpened = m_state.m_nDeviceIndex != -1 && m_discovery.OpenDevice(m_state.m_nDeviceIndex);
    }
    if (bOpened)
    {
        m_discovery.ReadSymbolicLink();
    }
    return bOpened && m_state.m_nDeviceIndex != -1 && IsModel(m_state.m_nModel);
}

void CMapCommands::New()
{
    // What the enumeration changes before it is known whether a device opens.
    const int nModel = m_state.m_nModel;
    const int nPrevModel = m_state.m_nPrevModel;
    const int nDeviceIndex = m_state.m_nDeviceIndex;
    const int nDeviceCount = m_state.m_nDeviceCount;
    if (!OpenDeviceForNew())
    {
        // The open map stays the map of its own model and device, so that Reset and Save keep
        // working on the table it shows.
        if (m_discovery.MapOpen())
        {
            m_state.m_nModel = nModel;
            m_state.m_nPrevModel = nPrevModel;
            m_state.m_nDeviceIndex = nDeviceIndex;
            m_state.m_nDeviceCount = nDeviceCount;
        }
        return;
    }

    if (m_discovery.MapOpen())
    {
        if (m_state.m_bModified && AskYes("Do you want to save a copy of your current midi map?"))
        {
            m_host.Save();
        }
        SetUntitled();
        m_host.ClearSelection();
        m_state.m_bModified = false;
        m_host.HidePanel();
        EmptyTable();

        const bool bModelChanged = m_state.m_nPrevModel != -1 && m_state.m_nPrevModel != m_state.m_nModel;
        if (bModelChanged)
        {
            m_state.m_aLedButtons.clear();
            m_host.EmptyControlSelector();
            m_host.DestroyHotSpots();
        }
        m_state.SetModelCounts(m_state.m_nModel);
        if (bModelChanged)
        {
            m_host.BuildEditor();
        }
        else
        {
            m_host.ResetMarks();
            m_state.m_aLedButtons.clear();
        }
        BuildTable();
        FactoryQuestion();
        m_discovery.DeviceAttached() = true;
        m_state.m_bConsoleChanged = false;
        return;
    }

    SetUntitled();
    m_host.EnableFileItems();
    m_state.SetModelCounts(m_state.m_nModel);
    BuildTable();
    m_host.BuildEditor();
    FactoryQuestion();
    m_discovery.MapOpen() = true;
    m_discovery.DeviceAttached() = true;
    m_state.m_bConsoleChanged = false;
}

void CMapCommands::FactoryQuestion()
{
    if (!m_state.m_bConsoleChanged)
    {
        return;
    }
    if (AskYes("The console settings are not the default ones. Would you like to reset all controls?"))
    {
        Reset();
    }
    else
    {
        m_host.RecomputeMarkers();
    }
}

void CMapCommands::Reset()
{
    if (!IsModel(m_state.m_nModel))
    {
        return;
    }
    if (!m_state.m_bConsoleChanged &&
        !AskYes("Are you sure you want to reset to factory settings?", kNoIsDefault))
    {
        return;
    }

    // Every number the driver holds, including those without a row (the Ardo's 45). A number
    // that fails is not reported: the table read below shows what the driver holds.
    const int nNumbers = GetModelTable(m_state.m_nModel).nDriverControlCount;
    for (int k = 0; k < nNumbers; ++k)
    {
        ResetControlMapping(m_discovery.Properties(), static_cast<std::uint32_t>(k), m_opener);
    }

    m_host.ClearSelection();
    m_state.m_bModified = false;
    m_host.HidePanel();
    EmptyTable();
    m_host.ResetMarks();
    m_state.m_aLedButtons.clear();
    BuildTable();
    // Dealt with here: a later Reset asks its question again even if some number kept its user
    // settings.
    m_state.m_bConsoleChanged = false;
    SetUntitled();
}

void CMapCommands::EmptyTable()
{
    m_state.ClearLists();
    m_host.ClearMarkerLists();
}

void CMapCommands::BuildTable()
{
    m_state.m_bConsoleChanged = false;
    const BuildResult result = BuildControlTable(m_state, m_discovery.Properties(), m_opener);
    if (result.status == BuildResult::Status::MalformedMessage)
    {
        platform::ShowMessageBox(result.strError, kCaption);
    }
}

void CMapCommands::SetUntitled()
{
    m_host.SetTitle(kUntitledMapTitle);
    m_state.m_strMapName.clear();
    m_state.m_strMapPath.clear();
}
