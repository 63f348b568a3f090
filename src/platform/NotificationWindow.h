#pragma once

#include <cstdint>
#include <memory>

namespace platform
{

struct WindowMessage
{
    std::uint32_t nMessage = 0;
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
};

// The hidden window a library posts device events to. Created and polled by one thread (the
// notification thread); only its handle is shared with the library, which may post from any thread.
class INotificationWindow
{
public:
    virtual ~INotificationWindow() = default;
    INotificationWindow(const INotificationWindow&) = delete;
    INotificationWindow& operator=(const INotificationWindow&) = delete;

    // The value handed to the library as its notification window.
    virtual std::uintptr_t Handle() const = 0;
    // Takes the next message of the window's queue without waiting; false when it is empty.
    virtual bool PeekMessage(WindowMessage& message) = 0;
    // Default handling of the message PeekMessage returned last when it is not a device event
    // (win32: translate and dispatch).
    virtual void DispatchMessage(const WindowMessage& message) = 0;
    // The idle pause of the polling thread: returns as soon as a message is waiting, at the
    // latest after nMilliseconds.
    virtual void WaitMessage(unsigned nMilliseconds) = 0;

protected:
    INotificationWindow() = default;
};

// Registers the class and creates the hidden window; nullptr when either fails. The window
// belongs to the calling thread.
std::unique_ptr<INotificationWindow> CreateNotificationWindow(const char* pszClassName,
                                                              const char* pszWindowName);

} // namespace platform
