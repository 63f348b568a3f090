#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

// Shared pieces of the fuzz targets. Each target defines LLVMFuzzerTestOneInput; the replay main
// or libFuzzer calls it. A broken invariant aborts, so that both report the input.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize);

namespace fuzz
{

[[noreturn]] inline void Fail(const char* pszCondition, const char* pszFile, int nLine)
{
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", pszFile, nLine, pszCondition);
    std::fflush(stderr);
    std::abort();
}

// Reads an input front to back; every read past the end gives zeros or empty values, so a
// target never has to check lengths.
class CFuzzInput
{
public:
    explicit CFuzzInput(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool Empty() const { return m_bytes.empty(); }

    std::uint8_t TakeByte()
    {
        if (m_bytes.empty())
            return 0;
        const std::uint8_t nByte = m_bytes.front();
        m_bytes = m_bytes.subspan(1);
        return nByte;
    }

    // Up to nCount bytes.
    std::span<const std::uint8_t> TakeBytes(std::size_t nCount)
    {
        const std::size_t nTaken = std::min(nCount, m_bytes.size());
        const auto taken = m_bytes.first(nTaken);
        m_bytes = m_bytes.subspan(nTaken);
        return taken;
    }

    // The text up to the next line feed (dropped) or the end.
    std::string TakeLine()
    {
        const auto it = std::find(m_bytes.begin(), m_bytes.end(), std::uint8_t{'\n'});
        std::string strLine(m_bytes.begin(), it);
        m_bytes = m_bytes.subspan(strLine.size() + (it == m_bytes.end() ? 0 : 1));
        return strLine;
    }

    std::span<const std::uint8_t> Rest() const { return m_bytes; }

private:
    std::span<const std::uint8_t> m_bytes;
};

} // namespace fuzz

// Aborts with the failed condition and its place.
#define FUZZ_CHECK(condition)                                                                                \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            ::fuzz::Fail(#condition, __FILE__, __LINE__);                                                    \
    } while (false)
