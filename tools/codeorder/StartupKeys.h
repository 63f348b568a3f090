#pragma once

#include <string>
#include <string_view>
#include <vector>

// The name by which the start-up list names a function: its demangled qualified name without
// return type, parameter lists, template arguments, qualifiers, ABI tags or clone suffix, so
// that all overloads, instantiations and clones of one function share it and a change of its
// signature leaves it as it is ("CTemplateDialog::CreateControls"). A lambda is "{lambda}"
// inside the function that holds it, a thunk has the key of its function.
std::string StartupKey(std::string_view demangled);

// The key of a symbol as object files name it: mangled, or a plain name that stays as it is.
std::string SymbolKey(const std::string& symbol);

// Whether a symbol is the rarely run part that the compiler split off a function (".cold"),
// which stays out of the start-up order.
bool IsColdPart(std::string_view symbol);

// The entries of a start-up list: one key a line; blank lines and lines from "#" are left out.
std::vector<std::string> ParseStartupList(std::string_view text);

// The code symbols of `nm -P --defined-only` output (text and weak text), in their order.
std::vector<std::string> ParseNmCodeSymbols(std::string_view nmOutput);

struct StartupOrder
{
    std::vector<std::string> aOthers;    // every other code symbol, cold parts too, in their order
    std::vector<std::string> aSymbols;   // the symbols the entries name, in the list's order
    std::vector<std::string> aUnmatched; // the entries that name no symbol
};

// The symbols each entry names, entry by entry, each symbol once; cold parts are left out.
StartupOrder OrderStartupSymbols(const std::vector<std::string>& aEntries,
                                 const std::vector<std::string>& aSymbols);
