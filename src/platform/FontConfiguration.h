#pragma once

// The system's font configuration, loaded ahead of the first text the program measures.
//
// On posix the first measurement of any text loads the whole font configuration (dozens of
// configuration files and the font caches, several milliseconds), and the graphics system only
// gets to it after connecting to the window system, which mostly waits on the display server.
// Loading the configuration on a worker thread from the start of the program lets the two
// overlap. Windows has no such load; there this does nothing.

#include <thread>

namespace platform
{

class CFontConfigurationLoad
{
public:
    // Starts the load. If no thread can be started, the graphics system loads it as before.
    CFontConfigurationLoad();
    ~CFontConfigurationLoad(); // waits for the load
    CFontConfigurationLoad(const CFontConfigurationLoad&) = delete;
    CFontConfigurationLoad& operator=(const CFontConfigurationLoad&) = delete;

    // Waits until the configuration is loaded. Text must not be measured before: a measurement
    // started while the load runs would load the whole configuration a second time.
    void Wait();

private:
    std::thread m_thread;
};

// Whether the system gives the program a user-interface font of its own, which Qt takes for
// menus, message boxes and the fields it lays out itself. Windows does. On posix the program
// stands in for the Windows one: there its whole window takes the dialog font's family, as its
// templates do, so that it looks the same whatever the desktop and starts with one font fewer.
bool SystemGivesUiFont();

} // namespace platform
