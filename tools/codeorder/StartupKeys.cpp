#include "StartupKeys.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace
{

constexpr std::string_view kAnonymousNamespace = "(anonymous namespace)";
constexpr std::string_view kThunkPrefixes[] = {"non-virtual thunk to ", "virtual thunk to ",
                                               "covariant return thunk to "};
constexpr std::string_view kQualifiers[] = {"const", "volatile", "&", "&&", "noexcept"};

bool EndsWithOperator(const std::string& strOut)
{
    constexpr std::string_view kOperator = "operator";
    if (strOut.size() < kOperator.size() ||
        strOut.compare(strOut.size() - kOperator.size(), kOperator.size(), kOperator) != 0)
        return false;
    const size_t nBefore = strOut.size() - kOperator.size();
    return nBefore == 0 || strOut[nBefore - 1] == ':' || strOut[nBefore - 1] == ' ';
}

// The position just past the group that opens at nOpen, counting nested groups of its kind.
size_t SkipGroup(std::string_view name, size_t nOpen, char chOpen, char chClose)
{
    int nDepth = 0;
    for (size_t n = nOpen; n < name.size(); ++n)
    {
        if (name[n] == chOpen)
            ++nDepth;
        else if (name[n] == chClose && --nDepth == 0)
            return n + 1;
    }
    return name.size();
}

// The name with every group that a signature change or an instantiation alters taken out.
std::string StripGroups(std::string_view name)
{
    std::string strOut;
    size_t n = 0;
    while (n < name.size())
    {
        const char ch = name[n];
        if (EndsWithOperator(strOut))
        {
            // The operator's own symbol: "operator()", "operator<<", "operator[]", "operator<=>".
            if (name.substr(n, 2) == "()" || name.substr(n, 2) == "[]")
            {
                strOut += name.substr(n, 2);
                n += 2;
                continue;
            }
            if (ch == '<')
            {
                const size_t nEnd = name.find_first_not_of("<=>", n);
                strOut += name.substr(n, std::min(nEnd, name.size()) - n);
                n = std::min(nEnd, name.size());
                continue;
            }
        }
        if (ch == '(' && name.substr(n, kAnonymousNamespace.size()) == kAnonymousNamespace)
        {
            strOut += kAnonymousNamespace;
            n += kAnonymousNamespace.size();
        }
        else if (ch == '(')
            n = SkipGroup(name, n, '(', ')');
        else if (ch == '<')
            n = SkipGroup(name, n, '<', '>');
        else if (ch == '[' && name.substr(n, 2) != "[]")
            n = SkipGroup(name, n, '[', ']');
        else if (ch == '{')
        {
            // "{lambda(int)#2}" and "{unnamed type#1}" without their parameters and numbers.
            const size_t nEnd = SkipGroup(name, n, '{', '}');
            const size_t nWordEnd = name.find_first_of("(#}", n);
            strOut += name.substr(n, std::min(nWordEnd, nEnd) - n);
            strOut += '}';
            n = nEnd;
        }
        else
        {
            strOut += ch;
            ++n;
        }
    }
    return strOut;
}

// The words of a name split at the spaces outside "(anonymous namespace)" and "{unnamed type}".
std::vector<std::string> SplitWords(const std::string& strName)
{
    std::vector<std::string> aWords;
    std::string strWord;
    int nDepth = 0;
    for (const char ch : strName)
    {
        if (ch == '(' || ch == '{')
            ++nDepth;
        else if (ch == ')' || ch == '}')
            --nDepth;
        if (ch == ' ' && nDepth == 0)
        {
            if (!strWord.empty())
                aWords.push_back(strWord);
            strWord.clear();
        }
        else
            strWord += ch;
    }
    if (!strWord.empty())
        aWords.push_back(strWord);
    return aWords;
}

bool IsOperatorWord(const std::string& strWord)
{
    return strWord.starts_with("operator") || strWord.find("::operator") != std::string::npos;
}

} // namespace

std::string StartupKey(std::string_view demangled)
{
    for (const std::string_view prefix : kThunkPrefixes)
    {
        if (demangled.starts_with(prefix))
            demangled.remove_prefix(prefix.size());
    }
    std::vector<std::string> aWords = SplitWords(StripGroups(demangled));
    while (!aWords.empty() &&
           std::find(std::begin(kQualifiers), std::end(kQualifiers), aWords.back()) != std::end(kQualifiers))
        aWords.pop_back();
    if (aWords.empty())
        return {};
    // A return type comes before the name; a conversion operator's type comes after it.
    auto itName = std::find_if(aWords.begin(), aWords.end(), IsOperatorWord);
    if (itName == aWords.end())
        itName = aWords.end() - 1;
    std::string strKey = *itName;
    for (auto it = itName + 1; it != aWords.end(); ++it)
        strKey += ' ' + *it;
    return strKey;
}

std::string SymbolKey(const std::string& symbol)
{
    int nStatus = 0;
    std::unique_ptr<char, decltype(&std::free)> pDemangled(
        abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &nStatus), &std::free);
    if (nStatus != 0 || !pDemangled)
        return symbol;
    return StartupKey(pDemangled.get());
}

bool IsColdPart(std::string_view symbol)
{
    return symbol.find(".cold") != std::string_view::npos;
}

std::vector<std::string> ParseStartupList(std::string_view text)
{
    std::vector<std::string> aEntries;
    std::istringstream stream{std::string(text)};
    std::string strLine;
    while (std::getline(stream, strLine))
    {
        const size_t nFirst = strLine.find_first_not_of(" \t\r");
        if (nFirst == std::string::npos || strLine[nFirst] == '#')
            continue;
        const size_t nLast = strLine.find_last_not_of(" \t\r");
        aEntries.push_back(strLine.substr(nFirst, nLast - nFirst + 1));
    }
    return aEntries;
}

std::vector<std::string> ParseNmCodeSymbols(std::string_view nmOutput)
{
    std::vector<std::string> aSymbols;
    std::istringstream stream{std::string(nmOutput)};
    std::string strLine;
    while (std::getline(stream, strLine))
    {
        // "name type value [size]"; the lines that name an object file have one field.
        std::istringstream fields(strLine);
        std::string strName, strType;
        if (fields >> strName >> strType && (strType == "t" || strType == "T" || strType == "W"))
            aSymbols.push_back(strName);
    }
    return aSymbols;
}

StartupOrder OrderStartupSymbols(const std::vector<std::string>& aEntries,
                                 const std::vector<std::string>& aSymbols)
{
    const std::set<std::string> entries(aEntries.begin(), aEntries.end());
    std::map<std::string, std::vector<std::string>> symbolsByKey;
    std::set<std::string> seen;
    StartupOrder order;
    for (const std::string& symbol : aSymbols)
    {
        if (!seen.insert(symbol).second)
            continue;
        std::string strKey = IsColdPart(symbol) ? std::string() : SymbolKey(symbol);
        if (entries.count(strKey))
            symbolsByKey[strKey].push_back(symbol);
        else
            order.aOthers.push_back(symbol);
    }
    std::set<std::string> placed;
    for (const std::string& entry : aEntries)
    {
        const auto it = symbolsByKey.find(entry);
        if (it == symbolsByKey.end())
            order.aUnmatched.push_back(entry);
        else if (placed.insert(entry).second)
            order.aSymbols.insert(order.aSymbols.end(), it->second.begin(), it->second.end());
    }
    return order;
}
