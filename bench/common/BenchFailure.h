#pragma once

// How a benchmark that cannot go on stops: Fail throws, and RunBenchmark prints the reason and
// returns 1 once the destructors on the way have stopped what the run started (the console, the
// answering server), which an exit from the middle of the run would leave running.

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace bench
{

class CBenchFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& strWhy)
{
    throw CBenchFailure(strWhy);
}

inline int RunBenchmark(const char* pszProgram, const std::function<int()>& run)
{
    try
    {
        return run();
    }
    catch (const CBenchFailure& failure)
    {
        std::fprintf(stderr, "%s: %s\n", pszProgram, failure.what());
        return 1;
    }
}

} // namespace bench
