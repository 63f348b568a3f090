#pragma once

// Map files of a Belvik in two variants that change every control, for the benchmarks that load
// them: no two controls of a variant share a message, and the variants share none with each other
// or with the factory settings.

#include <filesystem>
#include <string>

struct CMapState;

namespace bench
{

// The message and values of control nRow in variant nVariant (0 or 1), in Hex View texts.
struct VariantRow
{
    std::string strMidi;
    std::string strFirst;  // the released value
    std::string strSecond; // the pressed value
};
VariantRow VariantRowOf(int nVariant, int nRow);

// The bytes of the map file of variant nVariant.
std::string VariantMapFile(int nVariant);
// Writes that file into folder as "variantN.ms" and returns its path.
std::string WriteVariantMapFile(const std::filesystem::path& folder, int nVariant);

// Writes every control of variant nVariant through the channel alone, each with its read-back,
// as a load sends them, into map (a copy of the window's state) and the driver at strLink.
void WriteVariantRows(CMapState& map, const std::string& strLink, int nVariant);

} // namespace bench
