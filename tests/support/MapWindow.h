#pragma once
// The main window with a map open: a console of the test's own with some devices, and File > New.
#include "app/SorvantineDlg.h"
#include "res/ResourceIds.h"
#include "support/ConsoleProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace test_support
{

// Starts the console with strDevices ("belvik", "belvik,ardo"), creates the window in pDlg and
// opens the map of the first device.
inline void OpenMapWindow(CConsoleProcess& console, const std::string& strDevices,
                          std::unique_ptr<CSorvantineDlg>& pDlg)
{
    ASSERT_TRUE(console.Serve(strDevices));
    pDlg = std::make_unique<CSorvantineDlg>();
    ASSERT_TRUE(pDlg->Create());
    pDlg->OnCommand(kCmdFileNew);
    ASSERT_TRUE(pDlg->State().map.m_bMapOpen);
}

} // namespace test_support
