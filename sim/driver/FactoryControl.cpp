#include "sim/driver/FactoryControl.h"

#include "model/ModelTables.h"

#include <string_view>

namespace sim
{

namespace
{

constexpr std::uint32_t Pack(std::uint32_t nStatus, std::uint32_t nData1, std::uint32_t nData2)
{
    return nStatus << 16 | nData1 << 8 | nData2;
}

// The kind of the row that carries nDriverIndex; the Ardo's number 45 has no row and is wired
// like a push button.
ControlKind KindOfDriverIndex(const ModelTable& table, std::uint32_t nDriverIndex)
{
    for (std::size_t nRow = 0; nRow < table.aDriverIndices.size(); ++nRow)
    {
        if (static_cast<std::uint32_t>(table.aDriverIndices[nRow]) == nDriverIndex)
            return table.aKinds[nRow];
    }
    return ControlKind::Button;
}

} // namespace

DriverControl FactoryControl(int nModel, std::uint32_t nDriverIndex)
{
    const std::uint32_t nChannel = nDriverIndex / 128;
    const std::uint32_t nNumber = nDriverIndex % 128;
    const ControlKind kind = KindOfDriverIndex(GetModelTable(nModel), nDriverIndex);
    DriverControl control;
    if (kind == ControlKind::Pot)
    {
        control.nFactoryReleased = Pack(0xB0 + nChannel, nNumber, 0x7F);
        control.nFactoryPressed = Pack(0xB0 + nChannel, nNumber, 0x00);
    }
    else if (kind == ControlKind::Fader)
    {
        control.nFactoryReleased = Pack(0xB0 + nChannel, nNumber, 0x00);
        control.nFactoryPressed = Pack(0xB0 + nChannel, nNumber, 0x7F);
    }
    else if (kind == ControlKind::Jog)
    {
        control.nFactoryReleased = Pack(0xB0 + nChannel, nNumber, 0x7F);
        control.nFactoryPressed = Pack(0xB0 + nChannel, nNumber, 0x41);
    }
    else
    {
        control.nFactoryReleased = Pack(0x90 + nChannel, nNumber, 0x00);
        control.nFactoryPressed = Pack(0x90 + nChannel, nNumber, 0x7F);
    }
    return control;
}

} // namespace sim
