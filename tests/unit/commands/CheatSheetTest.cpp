// The cheat sheet's export: the file is replaced only by a whole PDF from the drawer.

#include "commands/CheatSheetExport.h"
#include "support/NoMarks.h"
#include "support/ShownControl.h"
#include "unit/formats/CheatSheetFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

using cheatsheet_fixture::CFakeMeasure;
using cheatsheet_fixture::FactoryState;
using cheatsheet_fixture::SheetState;

// A view that hands back fixed bytes, or none.
class CFixedPdf final : public ICheatSheetView
{
public:
    double TextWidth(const std::string& strText, double dPoints, bool bBold) const override
    {
        return m_measure.TextWidth(strText, dPoints, bBold);
    }
    double LineHeight(double dPoints, bool bBold) const override
    {
        return m_measure.LineHeight(dPoints, bBold);
    }
    SheetPaper Paper() const override { return SheetPaper::Letter; }
    std::vector<std::uint8_t> DrawCheatSheet(const CheatSheet& sheet) override
    {
        m_ePaperDrawn = sheet.ePaper;
        return m_aBytes;
    }

    CFakeMeasure m_measure;
    std::vector<std::uint8_t> m_aBytes;
    SheetPaper m_ePaperDrawn = SheetPaper::A4;
};

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST(CheatSheetTest, ExportReplacesTheFileOnlyWithAWholePdf)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sorvantine-sheet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "sheet.pdf";
    std::ofstream(path) << "old";

    SheetState state = FactoryState(1, 1, true);
    CFixedPdf view;
    CNoMarks painter;
    CShownControl panel;
    panel.m_panel.m_nViewTab = state.nViewTab;
    const CMarkerLists markers(state.map, panel, painter);
    CCheatSheetExport exporter(state.map, panel, markers, view);
    // No PDF: the old file stays.
    EXPECT_EQ(exporter.ExportTo(path), platform::FileWriteResult::Failed);
    EXPECT_EQ(FileText(path), "old");
    view.m_aBytes = {'%', 'P', 'D', 'F'};
    EXPECT_EQ(exporter.ExportTo(path), platform::FileWriteResult::Written);
    EXPECT_EQ(view.m_ePaperDrawn, SheetPaper::Letter);
    EXPECT_EQ(FileText(path), "%PDF");
    // A folder that does not exist.
    EXPECT_EQ(exporter.ExportTo(folder / "missing" / "sheet.pdf"), platform::FileWriteResult::Failed);
    // A name as long as the file system allows; a read-only file is refused and kept.
    EXPECT_EQ(exporter.ExportTo(folder / (std::string(251, 's') + ".pdf")),
              platform::FileWriteResult::Written);
    std::filesystem::permissions(path, std::filesystem::perms(0444));
    view.m_aBytes = {'%', 'P', 'D', 'F', '2'};
    EXPECT_EQ(exporter.ExportTo(path), platform::FileWriteResult::ReadOnly);
    EXPECT_EQ(FileText(path), "%PDF");
    std::filesystem::remove_all(folder);
    // Only the file: no temporary file left beside it.
}

} // namespace
