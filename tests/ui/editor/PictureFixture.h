#pragma once

#include "device/DeviceDiscovery.h"
#include "device/PropertyNames.h"
#include "editor/Editor.h"
#include "editor/Shell.h"
#include "editor/picture/ControllerPicture.h"
#include "model/ModelTables.h"
#include "model/SorvantineState.h"
#include "res/Layout.h"
#include "res/ResourceIds.h"
#include "support/MemoryPanelView.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The open device's properties as a test gives them: one-integer values by (id, index), a result
// code other than 0 for the pairs listed as failing, and the records its enumeration visits.
class CFakeProperties final : public IDeviceProperties
{
public:
    std::map<std::pair<int, int>, std::int32_t> m_aValues;
    std::set<std::pair<int, int>> m_aFailing;
    std::vector<PropertyRecord> m_aRecords;

    int GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                         std::uint32_t& nSize) override
    {
        const std::pair<int, int> key{nId, nIndex};
        if (m_aFailing.count(key) != 0)
            return 0x1234;
        const std::int32_t nValue = m_aValues.at(key);
        std::memcpy(buffer.data(), &nValue, sizeof nValue);
        nSize = kPropertyIntSize;
        return 0;
    }

    void EnumDeviceProperties(const PropertyVisitor& visit) override
    {
        for (const PropertyRecord& record : m_aRecords)
            visit(record);
    }
};

// A client widget as the main window's template makes it: the picture control and the start
// picture as named labels, then the controller picture built over them, with the editor that
// drives it.
class PictureTest : public ::testing::Test
{
protected:
    static constexpr int kClientWidth = 716;
    static constexpr int kClientHeight = 472;

    PictureTest()
    {
        m_client.resize(kClientWidth, kClientHeight);
        m_pPictureControl = new QLabel(&m_client);
        m_pPictureControl->setObjectName(QStringLiteral("ctl%1").arg(kIdcPicture));
        m_pPictureControl->setGeometry(0, 0, kClientWidth, kClientHeight);
        m_pPictureControl->hide();
        m_pStartPicture = new QLabel(&m_client);
        m_pStartPicture->setObjectName(QStringLiteral("ctl%1").arg(kIdcStartPicture));
        m_pStartPicture->setGeometry(0, 0, kClientWidth, kClientHeight);
        m_pPicture = std::make_unique<CControllerPicture>(m_client, m_state);
        m_pEditor = std::make_unique<CEditor>(m_all.map, m_inUse, *m_pPicture, m_panel, m_device, m_shell);
    }

    // Sets the model as New does (counts and the table's LED owners) and builds the editor.
    void Build(int nModel)
    {
        m_state.m_nModel = nModel;
        m_state.SetModelCounts(nModel);
        const ModelTable& table = GetModelTable(nModel);
        m_state.m_aLedButtons.assign(table.aLedButtons.begin(), table.aLedButtons.end());
        m_pEditor->BuildEditor();
        // The picture control takes the keyboard focus when the client is shown, and would then
        // draw its focus mark over the looks these tests compare; the client itself keeps it.
        m_client.setFocus();
    }

    // Shows the client and lets every paint happen.
    QImage Shot()
    {
        m_client.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return m_client.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    int VisibleCount(ControlKind kind, int nCount) const
    {
        int nVisible = 0;
        for (int n = 1; n <= nCount; ++n)
            nVisible += Picture().IsHotSpotVisible(kind, n) ? 1 : 0;
        return nVisible;
    }

    CControllerPicture& Picture() const { return *m_pPicture; }

    QWidget m_client;
    QLabel* m_pPictureControl = nullptr; // owned by m_client
    QLabel* m_pStartPicture = nullptr;   // owned by m_client
    CSorvantineState m_all;
    CMapState& m_state = m_all.map;
    CMemoryPanelView m_panel;
    class CNoShell final : public IShell
    {
        void SetTitle(const std::string&) override {}
        void EnableFileItems(bool) override {}
    } m_shell;
    CFakeProperties m_device;
    CDeviceInUse m_inUse;
    std::unique_ptr<CControllerPicture> m_pPicture;
    std::unique_ptr<CEditor> m_pEditor;
};
