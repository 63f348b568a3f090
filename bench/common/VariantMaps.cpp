#include "VariantMaps.h"

#include "BenchFailure.h"

#include "model/MappingChannel.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"
#include "model/SorvantineState.h"

#include <cstdio>
#include <fstream>

namespace bench
{

namespace
{

constexpr int kBelvik = 1;

std::string Hex2(unsigned nByte)
{
    char szText[8];
    std::snprintf(szText, sizeof(szText), "%02x", nByte & 0xFFu);
    return szText;
}

} // namespace

VariantRow VariantRowOf(int nVariant, int nRow)
{
    const unsigned nStatus = (nVariant == 0 ? 0xA0u : 0xE0u) + static_cast<unsigned>(nRow) / 128;
    return {Hex2(nStatus) + " " + Hex2(static_cast<unsigned>(nRow) % 128),
            Hex2(1u + static_cast<unsigned>(nVariant)), Hex2(0x7Eu - static_cast<unsigned>(nVariant))};
}

std::string VariantMapFile(int nVariant)
{
    const ModelTable& table = GetModelTable(kBelvik);
    std::string strFile = "Velmaran Device Name: Mixdeck Belvik\r\n";
    for (int nRow = 0; nRow < table.ControlCount(); ++nRow)
    {
        const auto r = static_cast<std::size_t>(nRow);
        const VariantRow row = VariantRowOf(nVariant, nRow);
        const ControlKind kind = table.aKinds[r];
        strFile += std::to_string(table.aDriverIndices[r]) + " | " + KindText(kind) + " | " +
                   table.aRows[r].pszName + " | " + row.strMidi + " | " + row.strFirst + " | " +
                   row.strSecond + " |";
        if (kind == ControlKind::Jog)
            strFile += " 01 | 3f |";
        strFile += "\r\n";
    }
    return strFile;
}

std::string WriteVariantMapFile(const std::filesystem::path& folder, int nVariant)
{
    const std::string strPath = (folder / ("variant" + std::to_string(nVariant) + ".ms")).string();
    std::ofstream file(strPath, std::ios::binary);
    file << VariantMapFile(nVariant);
    if (!file.flush())
        Fail("cannot write " + strPath);
    return strPath;
}

void WriteVariantRows(CMapState& map, const std::string& strLink, int nVariant)
{
    for (int nRow = 0; nRow < map.m_nControlCount; ++nRow)
    {
        const VariantRow row = VariantRowOf(nVariant, nRow);
        if (WriteAndReadBack(map, strLink, nRow, PackMessage(row.strMidi, row.strSecond, false),
                             PackMessage(row.strMidi, row.strFirst, false)) != WriteReadBackResult::Success)
            Fail("a write through the channel failed");
    }
}

} // namespace bench
