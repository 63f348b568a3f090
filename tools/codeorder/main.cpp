// Build-time tool of the program's start-up code order (cmake/StartupOrder.cmake).
//   order LIST OUT  reads `nm -P --defined-only` output of the objects and libraries the program
//                   links and writes OUT, the symbol ordering file of the link: every other code
//                   symbol in its order, then those of the functions LIST names, in its order, so
//                   that they end the code beside the call table that follows it.
//   keys            reads symbol names, one a line, and prints their keys sorted, each once
//                   (scripts/startup-functions).

#include "StartupKeys.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace
{

std::string ReadAll(std::istream& stream)
{
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

int WriteOrder(const char* pszList, const char* pszOut)
{
    std::ifstream list(pszList);
    if (!list)
    {
        std::fprintf(stderr, "sorvantine_code_order: cannot read %s\n", pszList);
        return 1;
    }
    const StartupOrder order =
        OrderStartupSymbols(ParseStartupList(ReadAll(list)), ParseNmCodeSymbols(ReadAll(std::cin)));
    std::ostringstream text;
    for (const std::string& symbol : order.aOthers)
        text << symbol << '\n';
    for (const std::string& symbol : order.aSymbols)
        text << symbol << '\n';
    std::ofstream out(pszOut, std::ios::trunc);
    out << text.str();
    out.close();
    if (!out)
    {
        std::fprintf(stderr, "sorvantine_code_order: cannot write %s\n", pszOut);
        return 1;
    }
    return 0;
}

int PrintKeys()
{
    std::set<std::string> keys;
    std::string strSymbol;
    while (std::getline(std::cin, strSymbol))
    {
        if (!strSymbol.empty() && !IsColdPart(strSymbol))
            keys.insert(SymbolKey(strSymbol));
    }
    for (const std::string& key : keys)
        std::cout << key << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string strCommand = argc > 1 ? argv[1] : "";
    if (strCommand == "order" && argc == 4)
        return WriteOrder(argv[2], argv[3]);
    if (strCommand == "keys" && argc == 2)
        return PrintKeys();
    std::fprintf(stderr, "usage: sorvantine_code_order order LIST OUT < nm-output\n"
                         "       sorvantine_code_order keys < symbols\n");
    return 2;
}
