#include "ManualSource.h"

#include <algorithm>
#include <sstream>

namespace
{

constexpr const char* kContentsLine = "@contents";
constexpr const char* kFigurePrefix = "@figure ";
constexpr const char* kNoProducer = "-";
constexpr std::size_t kFigureFields = 4;

std::string Trim(const std::string& strText)
{
    const std::size_t nFirst = strText.find_first_not_of(" \t\r");
    if (nFirst == std::string::npos)
        return {};
    const std::size_t nLast = strText.find_last_not_of(" \t\r");
    return strText.substr(nFirst, nLast - nFirst + 1);
}

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> aLines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        aLines.push_back(strLine);
    }
    return aLines;
}

bool StartsWith(const std::string& strText, const std::string& strPrefix)
{
    return strText.compare(0, strPrefix.size(), strPrefix) == 0;
}

bool IsFence(const std::string& strLine)
{
    return StartsWith(Trim(strLine), "```");
}

// A caption is shown as emphasised Markdown text: the characters that would start markup are
// escaped.
std::string EscapeMarkdown(const std::string& strText)
{
    std::string strEscaped;
    for (char c : strText)
    {
        if (c == '*' || c == '_' || c == '[' || c == ']' || c == '\\' || c == '`')
            strEscaped += '\\';
        strEscaped += c;
    }
    return strEscaped;
}

std::string ContentsList(const std::vector<std::string>& aLines, std::size_t nFrom)
{
    std::string strList;
    bool bInFence = false;
    for (std::size_t i = nFrom; i < aLines.size(); ++i)
    {
        const std::string& strLine = aLines[i];
        if (IsFence(strLine))
            bInFence = !bInFence;
        if (bInFence)
            continue;
        if (StartsWith(strLine, "# "))
            strList += "- " + Trim(strLine.substr(2)) + "\n";
    }
    return strList;
}

} // namespace

std::variant<std::vector<Figure>, std::string> ParseFigureList(const std::string& strText)
{
    std::vector<Figure> aFigures;
    const std::vector<std::string> aLines = Lines(strText);
    for (std::size_t i = 0; i < aLines.size(); ++i)
    {
        const std::string strLine = Trim(aLines[i]);
        if (strLine.empty() || strLine[0] == '#')
            continue;
        std::vector<std::string> aFields;
        std::size_t nStart = 0;
        // The caption is the rest of the line, so that it may hold a "|" of its own.
        while (aFields.size() + 1 < kFigureFields)
        {
            const std::size_t nBar = strLine.find('|', nStart);
            if (nBar == std::string::npos)
                break;
            aFields.push_back(Trim(strLine.substr(nStart, nBar - nStart)));
            nStart = nBar + 1;
        }
        aFields.push_back(Trim(strLine.substr(nStart)));
        const std::string strWhere = "figure list line " + std::to_string(i + 1);
        if (aFields.size() != kFigureFields)
            return strWhere + ": expected \"file | test binary | test filter | caption\"";
        Figure figure{aFields[0], aFields[1] == kNoProducer ? std::string() : aFields[1], aFields[2],
                      aFields[3]};
        if (figure.strFile.empty() || figure.strCaption.empty())
            return strWhere + ": a figure needs a file name and a caption";
        if (figure.strFile.find_first_of("/\\") != std::string::npos)
            return strWhere + ": \"" + figure.strFile + "\" is not a file name of the artifacts folder";
        if (!figure.strProducer.empty() && figure.strFilter.empty())
            return strWhere + ": the tests that make \"" + figure.strFile + "\" are not named";
        const bool bTwice = std::any_of(aFigures.begin(), aFigures.end(),
                                        [&](const Figure& other) { return other.strFile == figure.strFile; });
        if (bTwice)
            return strWhere + ": \"" + figure.strFile + "\" is listed twice";
        aFigures.push_back(std::move(figure));
    }
    return aFigures;
}

std::variant<ExpandedManual, std::string>
ExpandManual(const std::string& strSource, const std::vector<Figure>& aFigures,
             const std::function<bool(const std::string&)>& isPresent)
{
    ExpandedManual manual;
    const std::vector<std::string> aLines = Lines(strSource);
    bool bInFence = false;
    for (std::size_t i = 0; i < aLines.size(); ++i)
    {
        const std::string& strLine = aLines[i];
        if (IsFence(strLine))
            bInFence = !bInFence;
        if (bInFence || IsFence(strLine))
        {
            manual.strMarkdown += strLine + "\n";
            continue;
        }
        if (Trim(strLine) == kContentsLine)
        {
            manual.strMarkdown += ContentsList(aLines, i + 1);
            continue;
        }
        if (!StartsWith(strLine, kFigurePrefix))
        {
            manual.strMarkdown += strLine + "\n";
            continue;
        }
        const std::string strFile = Trim(strLine.substr(std::string(kFigurePrefix).size()));
        const auto it = std::find_if(aFigures.begin(), aFigures.end(),
                                     [&](const Figure& figure) { return figure.strFile == strFile; });
        if (it == aFigures.end())
            return "manual line " + std::to_string(i + 1) + ": figure \"" + strFile +
                   "\" is not in the figure list";
        if (!isPresent(strFile))
        {
            manual.aMissing.push_back(strFile);
            continue;
        }
        manual.aShown.push_back(strFile);
        const std::string strCaption =
            "Figure " + std::to_string(manual.aShown.size()) + ". " + EscapeMarkdown(it->strCaption);
        manual.strMarkdown += "![" + strCaption + "](" + strFile + ")\n\n*" + strCaption + "*\n";
    }
    return manual;
}

std::string ProducerFilter(const std::vector<Figure>& aFigures, const std::string& strProducer)
{
    std::string strFilter;
    for (const Figure& figure : aFigures)
    {
        if (figure.strProducer != strProducer)
            continue;
        // Several figures of one test name it once.
        const std::string strAlready = ":" + strFilter + ":";
        if (strAlready.find(":" + figure.strFilter + ":") != std::string::npos)
            continue;
        strFilter += (strFilter.empty() ? "" : ":") + figure.strFilter;
    }
    return strFilter;
}
