#pragma once
// A new folder of its own under the system's temporary folder, removed with its contents (also
// after a test took its write permission away), and the reading helpers of the file tests.
// Builds for Windows too.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace test_support
{

class CScratchFolder
{
public:
    explicit CScratchFolder(const std::string& strPrefix = "sorvantine-scratch-")
    {
        std::random_device random;
        do
        {
            m_path = std::filesystem::temp_directory_path() / (strPrefix + std::to_string(random()));
        } while (!std::filesystem::create_directory(m_path));
    }
    ~CScratchFolder()
    {
        std::error_code error;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(m_path, error);
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The names in a folder, in the order the system lists them.
inline std::vector<std::filesystem::path> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> aEntries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        aEntries.push_back(entry.path().filename());
    return aEntries;
}

} // namespace test_support
