// File > Print on a Belvik, in the real main window on the offscreen platform, against a console
// of its own: the names picture and the commands picture, each from the command to its file
// written (the other dialog cancelled), and beside each the time of writing its bytes alone.
// Prints the medians and whether they stay under 150 ms and 50 ms.

#include "BenchStats.h"
#include "BenchWindow.h"
#include "app/SorvantineDlg.h"
#include "commands/PictureExport.h"
#include "formats/BmpFile.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "res/NamesLayout.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "support/ConsoleProcess.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{

using bench::Median;
using bench::Milliseconds;
using bench::Percentile;

using Clock = std::chrono::steady_clock;

struct Timing
{
    double dCommand = 0; // median, command to file written
    double dBytes = 0;   // median, the bytes alone
};

constexpr int kRuns = 15;

// The command with the dialog of bNames answered and the other cancelled, and WriteBmpFile of an
// image of the picture's size, each kRuns times.
bool Measure(CSorvantineDlg& dlg, platform::CScriptedFileDialogs& dialogs,
             const std::filesystem::path& folder, bool bNames, int nWidth, int nHeight, Timing& timing)
{
    const std::filesystem::path path = folder / (bNames ? "names.bmp" : "commands.bmp");
    const std::uintmax_t nSize =
        kBmpHeadersSize + static_cast<std::uintmax_t>((nWidth * 3 + 3) / 4 * 4) * nHeight;
    std::vector<double> aCommand, aBytes;
    for (int nRun = 0; nRun < kRuns; ++nRun)
    {
        std::filesystem::remove(path);
        if (bNames)
        {
            dialogs.Cancel();
            dialogs.Answer(path.string());
        }
        else
        {
            dialogs.Answer(path.string());
            dialogs.Cancel();
        }
        const auto start = Clock::now();
        dlg.OnCommand(kCmdFilePrint);
        aCommand.push_back(Milliseconds(Clock::now() - start));
        std::error_code error;
        if (std::filesystem::file_size(path, error) != nSize)
        {
            std::fprintf(stderr, "Print did not write %s\n", path.c_str());
            return false;
        }
        QApplication::processEvents();
    }
    const std::vector<std::uint32_t> aPixels(
        static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight), 0xFFFF0000);
    for (int nRun = 0; nRun < kRuns; ++nRun)
    {
        const auto start = Clock::now();
        if (WriteBmpFile(path, aPixels, nWidth, nHeight, kPictureBitDepth) !=
            platform::FileWriteResult::Written)
            return false;
        aBytes.push_back(Milliseconds(Clock::now() - start));
    }
    timing = {Median(aCommand), Median(aBytes)};
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication application(argc, argv);
    InitSorvantineResources();
    bench::CReportedBoxes boxes("bench_export", platform::MessageBoxResult::No);
    auto pDialogs = std::make_shared<platform::CScriptedFileDialogs>();
    platform::CFileDialogPresenterScope dialogScope(pDialogs);

    CConsoleProcess console;
    // The Maps folder the dialogs start in goes below the console's folder.
    ::setenv("SORVANTINE_PROGRAM_FILES", console.Folder().c_str(), 1);
    if (!console.Serve("belvik"))
    {
        std::fprintf(stderr, "the console did not start\n");
        return 1;
    }
    CSorvantineDlg dlg;
    if (!dlg.Create())
        return 1;
    dlg.OnCommand(kCmdFileNew);
    if (!dlg.State().map.m_bMapOpen || dlg.State().map.m_nModel != 1)
    {
        std::fprintf(stderr, "New did not open the Belvik map\n");
        return 1;
    }
    dlg.repaint();
    QApplication::processEvents();

    Timing names, commands;
    if (!Measure(dlg, *pDialogs, console.Folder(), true, kNamesPictureWidth, kNamesPictureHeight, names) ||
        !Measure(dlg, *pDialogs, console.Folder(), false, kCommandsPictureWidth, kCommandsPictureHeight,
                 commands))
        return 1;

    std::printf("File > Print on the Belvik, %d runs, medians:\n", kRuns);
    std::printf("  names picture     %8.2f ms  (target under 150 ms: %s)  writing its bytes alone %7.2f ms\n",
                names.dCommand, names.dCommand < 150.0 ? "met" : "not met", names.dBytes);
    std::printf("  commands picture  %8.2f ms  (target under 50 ms: %s)  writing its bytes alone %7.2f ms\n",
                commands.dCommand, commands.dCommand < 50.0 ? "met" : "not met", commands.dBytes);
    return 0;
}
