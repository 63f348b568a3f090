#include "StartupKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string ReadFile(const char* pszPath)
{
    std::ifstream file(pszPath);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// What `nm -P --defined-only` prints for the program, with the options given.
std::string ProgramSymbols(const std::string& strOptions)
{
    const std::string strCommand = std::string("'") + SORVANTINE_NM + "' -P --defined-only " + strOptions +
                                   " '" + SORVANTINE_PROGRAM + "'";
    std::string strOutput;
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (!pPipe)
        return strOutput;
    char buffer[4096];
    size_t nRead = 0;
    while ((nRead = std::fread(buffer, 1, sizeof buffer, pPipe)) > 0)
        strOutput.append(buffer, nRead);
    EXPECT_EQ(pclose(pPipe), 0) << strCommand;
    return strOutput;
}

} // namespace

TEST(StartupKey, NamesAFunctionByItsQualifiedNameAlone)
{
    const struct
    {
        const char* pszDemangled;
        const char* pszKey;
    } cases[] = {
        {"CTemplateDialog::CreateControl(DialogControl const&)", "CTemplateDialog::CreateControl"},
        {"DialogUnits::X(int) const", "DialogUnits::X"},
        {"CFoo::Get() const &", "CFoo::Get"},
        {"CFoo::Take() &&", "CFoo::Take"},
        {"platform::PrivateRuntimeFolder[abi:cxx11]()", "platform::PrivateRuntimeFolder"},
        {"platform::(anonymous namespace)::SocketAddress(char const*)",
         "platform::(anonymous namespace)::SocketAddress"},
        {"(anonymous namespace)::initializer::~initializer()",
         "(anonymous namespace)::initializer::~initializer"},
        {"non-virtual thunk to CPanelWidgets::Show(int, bool)", "CPanelWidgets::Show"},
        {"std::_Rb_tree<int, std::pair<int const, QAction*>, std::_Select1st<std::pair<int const, QAction*> "
         ">, "
         "std::less<int>, std::allocator<std::pair<int const, QAction*> > "
         ">::_M_erase(std::_Rb_tree_node<std::pair<"
         "int const, QAction*> >*) [clone .isra.0]",
         "std::_Rb_tree::_M_erase"},
        {"void std::vector<CTemplateDialog::PendingSetUp, std::allocator<CTemplateDialog::PendingSetUp> "
         ">::_M_realloc_insert<CTemplateDialog::PendingSetUp>(__gnu_cxx::__normal_iterator<CTemplateDialog::"
         "PendingSetUp*, std::vector<CTemplateDialog::PendingSetUp> >, CTemplateDialog::PendingSetUp&&)",
         "std::vector::_M_realloc_insert"},
        {"std::_Function_handler<void (QWidget&), "
         "CPanelWidgets::Connect(CPropertyPanel&)::{lambda(QWidget&)#2}>::"
         "_M_manager(std::_Any_data&, std::_Any_data const&, std::_Manager_operation)",
         "std::_Function_handler::_M_manager"},
        {"CFindBar::CFindBar(QWidget*, std::function<void (FindQuery const&)>, std::function<void "
         "()>)::{lambda("
         "QString const&)#2}::operator()(QString const&) const",
         "CFindBar::CFindBar::{lambda}::operator()"},
        {"CFoo::Bar()::{unnamed type#1}::Baz()", "CFoo::Bar::{unnamed type}::Baz"},
        {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > "
         "std::operator+<char, "
         "std::char_traits<char>, std::allocator<char> >(std::__cxx11::basic_string<char, "
         "std::char_traits<char>, "
         "std::allocator<char> > const&, char const*)",
         "std::operator+"},
        {"QDebug::operator<<(char const*)", "QDebug::operator<<"},
        {"bool std::operator< <int>(std::vector<int> const&, std::vector<int> const&)", "std::operator<"},
        {"CFoo::operator->() const", "CFoo::operator->"},
        {"CFoo::operator()(int) const", "CFoo::operator()"},
        {"CFoo::operator[](unsigned long)", "CFoo::operator[]"},
        {"CFoo::operator QString() const", "CFoo::operator QString"},
        {"main", "main"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupKey(c.pszDemangled), c.pszKey) << c.pszDemangled;
}

TEST(StartupKey, OverloadsAndClonesOfAFunctionShareTheKeyOfItsMangledNames)
{
    // CTemplateDialog::CreateControl(DialogControl const&) and (int), a clone, a thunk, C names.
    EXPECT_EQ(SymbolKey("_ZN15CTemplateDialog13CreateControlERK13DialogControl"),
              "CTemplateDialog::CreateControl");
    EXPECT_EQ(SymbolKey("_ZN15CTemplateDialog13CreateControlEi"), "CTemplateDialog::CreateControl");
    EXPECT_EQ(SymbolKey("_ZN15CTemplateDialog13CreateControlEi.constprop.0"),
              "CTemplateDialog::CreateControl");
    EXPECT_EQ(SymbolKey("_ZThn16_N13CPanelWidgets4ShowEib"), "CPanelWidgets::Show");
    EXPECT_EQ(SymbolKey("_GLOBAL__sub_I_FileDialog.cpp"), "_GLOBAL__sub_I_FileDialog.cpp");
    EXPECT_EQ(SymbolKey("main"), "main");
}

TEST(StartupOrder, PlacesTheSymbolsOfEachEntryInTheListsOrderAfterAllOthers)
{
    const std::vector<std::string> aSymbols =
        ParseNmCodeSymbols("libshell.a[SorvantineDlg.cpp.o]:\n"
                           "_ZN15CTemplateDialog13CreateControlEi t 10 20\n"
                           "_ZN4CFoo3BarEv T 0 8\n"
                           "_ZN4CFoo3BarEv.cold t 40 8\n"
                           "_ZN4CFoo5kNameE R 0 4\n"
                           "_ZN15CTemplateDialog13CreateControlERK13DialogControl W 30 8\n"
                           "libother.a[Other.cpp.o]:\n"
                           "_ZN4CFoo3BarEv T 0 8\n"
                           "_ZN4CFoo3BazEv U\n"
                           "_ZN4CFoo3QuxEv T 50 8\n");
    const StartupOrder order = OrderStartupSymbols(
        ParseStartupList(
            "# comment\nCFoo::Bar\n\n  CTemplateDialog::CreateControl \nCGone::Gone\nCFoo::Bar\n"),
        aSymbols);
    const std::vector<std::string> aExpected = {"_ZN4CFoo3BarEv", "_ZN15CTemplateDialog13CreateControlEi",
                                                "_ZN15CTemplateDialog13CreateControlERK13DialogControl"};
    EXPECT_EQ(order.aSymbols, aExpected);
    EXPECT_EQ(order.aOthers, (std::vector<std::string>{"_ZN4CFoo3BarEv.cold", "_ZN4CFoo3QuxEv"}));
    EXPECT_EQ(order.aUnmatched, std::vector<std::string>{"CGone::Gone"});
}

TEST(StartupList, NamesOnlyFunctionsOfTheProgram)
{
    const std::vector<std::string> aEntries = ParseStartupList(ReadFile(SORVANTINE_STARTUP_LIST));
    ASSERT_FALSE(aEntries.empty()) << SORVANTINE_STARTUP_LIST;
    const StartupOrder order = OrderStartupSymbols(aEntries, ParseNmCodeSymbols(ProgramSymbols("")));
    std::string strGone;
    for (const std::string& entry : order.aUnmatched)
        strGone += "\n  " + entry;
    EXPECT_TRUE(order.aUnmatched.empty())
        << SORVANTINE_STARTUP_LIST << " names functions the program no longer has:" << strGone
        << "\nWrite the list again from the program's start: scripts/startup-functions <bin folder>..., with "
           "the "
           "bin folders of a Release and a RelWithDebInfo build (README, bench_startup).";
}

TEST(StartupList, ItsFunctionsSitTogetherAtTheEndOfTheProgramsCode)
{
    // nm -n lists the program's symbols by address. The listed functions form one block, with
    // only the C runtime's few start and exit functions after it, so that the block shares its
    // pages with the call table (.plt) that follows the code.
    const std::vector<std::string> aEntries = ParseStartupList(ReadFile(SORVANTINE_STARTUP_LIST));
    const std::set<std::string> entries(aEntries.begin(), aEntries.end());
    std::istringstream lines(ProgramSymbols("-n -S"));
    std::string strLine;
    size_t nListed = 0;
    unsigned long long nBlockEnd = 0;
    unsigned long long nCodeEnd = 0;
    std::vector<std::string> aAmong;
    std::vector<std::string> aAfter;
    while (std::getline(lines, strLine))
    {
        std::istringstream fields(strLine);
        std::string strName, strType, strAddress, strSize;
        if (!(fields >> strName >> strType >> strAddress) ||
            (strType != "t" && strType != "T" && strType != "W"))
            continue;
        fields >> strSize;
        const unsigned long long nAddress = std::stoull(strAddress, nullptr, 16);
        const unsigned long long nEnd = nAddress + (strSize.empty() ? 0 : std::stoull(strSize, nullptr, 16));
        if (!strSize.empty()) // the runtime's unsized labels, data_start among them, are left out
            nCodeEnd = std::max(nCodeEnd, nEnd);
        if (!IsColdPart(strName) && entries.count(SymbolKey(strName)))
        {
            if (nListed++ > 0)
                aAmong.insert(aAmong.end(), aAfter.begin(), aAfter.end());
            aAfter.clear();
            nBlockEnd = std::max(nBlockEnd, nEnd);
        }
        else if (nListed > 0)
            aAfter.push_back(strName);
    }
    EXPECT_GT(nListed, entries.size() / 2);
    EXPECT_TRUE(aAmong.empty()) << aAmong.size() << " other functions lie among the listed ones, the first "
                                << (aAmong.empty() ? "" : aAmong.front());
    EXPECT_LT(nCodeEnd - nBlockEnd, 4096u) << aAfter.size() << " functions follow the listed ones, the first "
                                           << (aAfter.empty() ? "" : aAfter.front());
}
