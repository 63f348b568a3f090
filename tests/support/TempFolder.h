#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A temporary folder removed with everything in it when the test ends.
class CTempFolder
{
public:
    CTempFolder()
    {
#if defined(_WIN32)
        // A name no other folder has: the clock's count, and a further number when taken.
        const auto nNow = std::chrono::steady_clock::now().time_since_epoch().count();
        for (int n = 0; m_path.empty() && n < 100; ++n)
        {
            const auto path = std::filesystem::temp_directory_path() /
                              ("sorvantine-channel-" + std::to_string(nNow) + "-" + std::to_string(n));
            if (std::filesystem::create_directory(path))
                m_path = path;
        }
        if (m_path.empty())
            throw std::runtime_error("cannot create a temporary folder");
#else
        std::string strTemplate =
            (std::filesystem::temp_directory_path() / "sorvantine-channel-XXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_path = strTemplate;
#endif
    }
    ~CTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string File(const std::string& strName) const
    {
        return (m_path / strName).string();
    }

private:
    std::filesystem::path m_path;
};
