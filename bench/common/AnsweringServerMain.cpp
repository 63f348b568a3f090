// bench_answering_server PATH: answers bare requests at PATH in a process of its own, as the
// console does for the program. Prints "ready" once it listens, and ends when its input closes.
#include "AnswerRequests.h"

#include "platform/posix/DeviceIoSocket.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: bench_answering_server PATH\n");
        return 2;
    }
    const std::string strPath = argv[1];
    std::string strError;
    platform::SocketFileId fileId;
    const platform::CUniqueFd listen = platform::ListenUnixSocket(strPath, fileId, strError);
    if (!listen.IsValid())
    {
        std::fprintf(stderr, "bench_answering_server: %s\n", strError.c_str());
        return 1;
    }
    std::atomic<bool> bStop{false};
    std::thread server([&] { bench::AnswerRequests(listen.Get(), bStop); });
    std::printf("ready\n");
    std::fflush(stdout);
    char chIgnored;
    while (::read(STDIN_FILENO, &chIgnored, 1) > 0)
    {
    }
    bStop = true;
    platform::ConnectUnixSocket(strPath); // wakes the accept
    server.join();
    platform::RemoveUnixSocketFile(strPath, fileId);
    return 0;
}
