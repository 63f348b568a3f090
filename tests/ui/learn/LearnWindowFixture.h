#pragma once

// The main window in learning mode against a console and a JACK server of the test's own: the
// console's devices play MIDI on the server's ports, which the window's MIDI service lists.

#include "app/SorvantineDlg.h"
#include "device/ui/DetectDlg.h"
#include "learn/ui/LearnDialog.h"
#include "learn/ui/LearningDlg.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/JackServer.h"
#include "support/ScriptedHooks.h"
#include "widgets/Label.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kBelvikPort = "sorvantine-console:Velmaran Mixdeck Belvik (1) MIDI";
inline constexpr const char* kArdoPort = "sorvantine-console:Velmaran Mixdeck Ardo (2)";

class LearnWindowTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    LearnWindowTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            {
                ADD_FAILURE() << "unexpected box: " << request;
                return platform::MessageBoxResult::Cancel;
            });
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_jack.Start()) << m_jack.Log();
        // A modal dialog no step of the test answers would hold the test, and the machine's JACK
        // test lock with it: it is cancelled after a while, as a failure.
        m_watchdog.setInterval(500);
        QObject::connect(&m_watchdog, &QTimer::timeout,
                         [this]
                         {
                             QWidget* pModal = QApplication::activeModalWidget();
                             m_nModalTicks =
                                 pModal != nullptr && pModal == m_pLastModal ? m_nModalTicks + 1 : 0;
                             m_pLastModal = pModal;
                             if (pModal == nullptr || m_nModalTicks < 20)
                                 return;
                             ADD_FAILURE()
                                 << "a modal dialog was left open: " << pModal->windowTitle().toStdString();
                             if (auto* pDialog = qobject_cast<QDialog*>(pModal))
                                 pDialog->reject();
                         });
        m_watchdog.start();
    }

    // A console with these devices and the window, with a map open when bNew is set.
    void Open(const char* pszDevices, bool bNew = true)
    {
        ASSERT_TRUE(m_console.Serve(pszDevices));
        m_pDlg = std::make_unique<CSorvantineDlg>();
        ASSERT_TRUE(m_pDlg->Create());
        if (!bNew)
            return;
        // With several devices New asks which one: the first.
        QTimer::singleShot(0,
                           []
                           {
                               if (auto* pDetect =
                                       qobject_cast<CDetectDlg*>(QApplication::activeModalWidget()))
                               {
                                   pDetect->Item<QListWidget>(kIdcDeviceList)->setCurrentRow(0);
                                   pDetect->OnCommand(kIdOk);
                               }
                           });
        m_pDlg->OnCommand(kCmdFileNew);
        ASSERT_TRUE(Dlg().State().map.m_bMapOpen);
    }
    CSorvantineDlg& Dlg() { return *m_pDlg; }
    const LearnState& Learning() { return Dlg().Learn()->Learning(); }
    CLearningDlg* Popup() { return Dlg().LearnWindows()->Popup(); }

    // Keeps a picture of a window in the artifacts folder (the user manual shows some).
    static void SaveScreenshot(QWidget& widget, const QString& strName)
    {
        test_support::SaveScreenshot(widget, strName);
    }

    // Runs the Learn command; act gets the port dialog once it is shown modally.
    void LearnWith(const std::function<void(CLearnDialog&)>& act)
    {
        m_aListed.clear();
        QTimer::singleShot(0,
                           [this, act]
                           {
                               auto* pDlg = qobject_cast<CLearnDialog*>(QApplication::activeModalWidget());
                               ASSERT_NE(pDlg, nullptr);
                               auto* pList = pDlg->Item<QListWidget>(kIdcLearnPortList);
                               ASSERT_NE(pList, nullptr);
                               for (int i = 0; i < pList->count(); ++i)
                                   m_aListed.push_back(pList->item(i)->text().toStdString());
                               act(*pDlg);
                               if (!pDlg->HasEnded())
                                   pDlg->OnCommand(kIdCancel);
                           });
        Dlg().OnCommand(kCmdOptionsLearn);
    }
    // Runs the Learn command and chooses the port listed as strLine.
    void Learn(const std::string& strLine)
    {
        LearnWith(
            [this, strLine](CLearnDialog& dlg)
            {
                auto* pList = dlg.Item<QListWidget>(kIdcLearnPortList);
                for (int i = 0; i < pList->count(); ++i)
                    if (pList->item(i)->text().toStdString() == strLine)
                        pList->setCurrentRow(i);
                ASSERT_GE(pList->currentRow(), 0) << "no line " << strLine;
                dlg.OnCommand(kIdOk);
            });
    }

    QString PopupText(int nId)
    {
        const CLabel* pLabel = Popup() ? Popup()->Item<CLabel>(nId) : nullptr;
        return pLabel ? pLabel->StoredText() : QString();
    }
    bool PopupShows(const QString& midi, const QString& value)
    {
        return PopupText(kIdcLearningMidi) == midi && PopupText(kIdcLearningValue) == value;
    }
    // Lets the window run until pred holds; false when it did not within the time.
    static bool WaitFor(const std::function<bool()>& pred, int nMilliseconds = 5000)
    {
        for (int i = 0; i < nMilliseconds / 5 && !pred(); ++i)
            QTest::qWait(5);
        return pred();
    }
    // Sends bytes from device nDevice's MIDI port.
    void Midi(int nDevice, const std::string& strBytes)
    {
        ASSERT_EQ(m_console.Run("midi " + std::to_string(nDevice) + " \"" + strBytes + "\""), 0)
            << m_console.Output();
    }

    // Declared first: the console and the window reach the server it points JACK_DEFAULT_SERVER at.
    CJackServer m_jack;
    CConsoleProcess m_console;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
    std::vector<std::string> m_aListed; // the lines of the last port dialog
    QTimer m_watchdog;
    QWidget* m_pLastModal = nullptr;
    int m_nModalTicks = 0;
};
