#include "platform/NotificationWindow.h"

#include <windows.h>

// The interface's operation names are also macros of windows.h; the A functions are called by name.
#undef PeekMessage
#undef DispatchMessage

namespace platform
{
namespace
{

class CWin32NotificationWindow final : public INotificationWindow
{
public:
    explicit CWin32NotificationWindow(HWND hWnd) : m_hWnd(hWnd) {}
    ~CWin32NotificationWindow() override { ::DestroyWindow(m_hWnd); }

    std::uintptr_t Handle() const override { return reinterpret_cast<std::uintptr_t>(m_hWnd); }

    // Takes any message of the thread's queue: the window's own and those posted to the thread.
    bool PeekMessage(WindowMessage& message) override
    {
        if (!::PeekMessageA(&m_lastMessage, nullptr, 0, 0, PM_REMOVE))
            return false;
        message.nMessage = m_lastMessage.message;
        message.wParam = static_cast<std::uint32_t>(m_lastMessage.wParam);
        message.lParam = static_cast<std::uint32_t>(m_lastMessage.lParam);
        return true;
    }

    // Dispatches the full message last peeked (its parameters may be wider than 32 bits).
    void DispatchMessage(const WindowMessage& message) override
    {
        if (message.nMessage != m_lastMessage.message)
            return;
        ::TranslateMessage(&m_lastMessage);
        ::DispatchMessageA(&m_lastMessage);
    }

    void WaitMessage(unsigned nMilliseconds) override
    {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, nMilliseconds, QS_ALLINPUT);
    }

private:
    HWND m_hWnd;
    MSG m_lastMessage{};
};

} // namespace

std::unique_ptr<INotificationWindow> CreateNotificationWindow(const char* pszClassName,
                                                              const char* pszWindowName)
{
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = hInstance;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = pszClassName;
    // A second binding in the same process finds the class registered already.
    if (::RegisterClassA(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;

    HWND hWnd = ::CreateWindowA(pszClassName, pszWindowName, WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, nullptr,
                                nullptr, hInstance, nullptr);
    if (hWnd == nullptr)
        return nullptr;
    ::ShowWindow(hWnd, SW_HIDE);
    return std::make_unique<CWin32NotificationWindow>(hWnd);
}

} // namespace platform
