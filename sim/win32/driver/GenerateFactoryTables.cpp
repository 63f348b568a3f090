// Writes the factory tables of both models for the Windows stand-in driver, which has no model
// tables of its own: one pair (pressed, released) per driver control number, computed from the
// model tables by the same function as the Linux simulated driver's. Built for and run on the
// build machine. Usage: GenerateFactoryTables OUTPUT
#include "model/ModelTables.h"
#include "sim/driver/FactoryControl.h"

#include <cstdio>

namespace
{

void WriteTable(std::FILE* pFile, int nModel, const char* pszName)
{
    const auto nCount = static_cast<std::uint32_t>(GetModelTable(nModel).nDriverControlCount);
    std::fprintf(pFile, "constexpr unsigned k%sControlCount = %u;\n", pszName, nCount);
    std::fprintf(pFile, "constexpr std::uint32_t k%sFactory[%u][2] = {\n", pszName, nCount);
    for (std::uint32_t n = 0; n < nCount; ++n)
    {
        const sim::DriverControl control = sim::FactoryControl(nModel, n);
        std::fprintf(pFile, "    {0x%06X, 0x%06X},\n", control.nFactoryPressed, control.nFactoryReleased);
    }
    std::fprintf(pFile, "};\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: GenerateFactoryTables OUTPUT\n");
        return 2;
    }
    std::FILE* pFile = std::fopen(argv[1], "w");
    if (pFile == nullptr)
    {
        std::fprintf(stderr, "GenerateFactoryTables: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(pFile, "// Written by GenerateFactoryTables from the model tables; not to be edited.\n");
    WriteTable(pFile, 0, "Ardo");
    WriteTable(pFile, 1, "Belvik");
    return std::fclose(pFile) == 0 ? 0 : 1;
}
