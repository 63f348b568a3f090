#pragma once

#include "editor/PanelSelection.h"
#include "editor/picture/ControllerPicture.h"
#include "model/MapState.h"
#include "model/ModelTables.h"
#include "res/Layout.h"
#include "res/ResourceIds.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A client widget as the main window's template makes it: the picture control and the start
// picture as named labels, then the controller picture built over them.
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
        m_pPicture = std::make_unique<CControllerPicture>(m_client, m_state, m_selection);
    }

    // Sets the model as New does (counts and the table's LED owners) and builds the picture.
    void Build(int nModel)
    {
        m_state.m_nModel = nModel;
        m_state.SetModelCounts(nModel);
        const ModelTable& table = GetModelTable(nModel);
        m_state.m_aLedButtons.assign(table.aLedButtons.begin(), table.aLedButtons.end());
        m_pPicture->BuildEditor();
    }

    // Shows the client and lets every paint happen.
    QImage Shot()
    {
        m_client.show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return m_client.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    int VisibleCount(const std::string& strKind, int nCount) const
    {
        int nVisible = 0;
        for (int n = 1; n <= nCount; ++n)
            nVisible += Picture().IsHotSpotVisible(strKind, n) ? 1 : 0;
        return nVisible;
    }

    CControllerPicture& Picture() const { return *m_pPicture; }

    QWidget m_client;
    QLabel* m_pPictureControl = nullptr; // owned by m_client
    QLabel* m_pStartPicture = nullptr;   // owned by m_client
    CMapState m_state;
    PanelSelection m_selection;
    std::unique_ptr<CControllerPicture> m_pPicture;
};
