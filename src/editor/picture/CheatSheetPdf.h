#pragma once

#include "editor/CheatSheetView.h"

#include <QFont>
#include <QLocale>

// The cheat sheet as a one-page vector PDF: the line art as paths and the texts as text, in
// "Arial" (Liberation Sans on Linux), at 1200 dpi. User-interface thread only.
class CCheatSheetPdf final : public ICheatSheetView
{
public:
    CCheatSheetPdf() = default;

    SheetPaper Paper() const override;
    std::vector<std::uint8_t> DrawCheatSheet(const CheatSheet& sheet) override;
    double TextWidth(const std::string& strText, double dPoints, bool bBold) const override;
    double LineHeight(double dPoints, bool bBold) const override;

    // Letter in the United States, Canada, Mexico and the other countries that print on it (and
    // wherever the locale measures in US customary units), A4 everywhere else.
    static SheetPaper PaperForLocale(const QLocale& locale);
    static QFont SheetFont(double dPoints, bool bBold);
};
