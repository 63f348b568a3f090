// Runs a fuzz target over seed files without libFuzzer: every argument is a file or a folder,
// whose regular files are run in name order. Fails when no input was found, so that a missing
// corpus does not pass silently.

#include "FuzzSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace
{

std::vector<std::filesystem::path> InputFiles(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> aFiles;
    if (std::filesystem::is_directory(path))
    {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file())
                aFiles.push_back(entry.path());
        std::sort(aFiles.begin(), aFiles.end());
    }
    else if (std::filesystem::is_regular_file(path))
    {
        aFiles.push_back(path);
    }
    return aFiles;
}

} // namespace

int main(int argc, char** argv)
{
    std::size_t nRun = 0;
    for (int nArg = 1; nArg < argc; ++nArg)
    {
        for (const auto& file : InputFiles(argv[nArg]))
        {
            std::ifstream stream(file, std::ios::binary);
            const std::vector<std::uint8_t> aBytes((std::istreambuf_iterator<char>(stream)),
                                                   std::istreambuf_iterator<char>());
            if (!stream.good() && !stream.eof())
            {
                std::cerr << "cannot read " << file << '\n';
                return 1;
            }
            std::cout << "running " << file.filename().string() << " (" << aBytes.size() << " bytes)\n";
            LLVMFuzzerTestOneInput(aBytes.data(), aBytes.size());
            ++nRun;
        }
    }
    if (nRun == 0)
    {
        std::cerr << "no inputs found\n";
        return 1;
    }
    std::cout << nRun << " inputs passed\n";
    return 0;
}
