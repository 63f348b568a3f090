#pragma once

#include <atomic>

// The answering side of the bare round trips, shared by the benchmarks' in-process server and
// the server process they start.

namespace bench
{

// Accepts connections on hListen, one at a time, and answers every request frame with a
// successful answer of the output size the request asks for. Returns once bStop is set and an
// accept has returned (a connect wakes it).
void AnswerRequests(int hListen, const std::atomic<bool>& bStop);

} // namespace bench
