#include "platform/NotificationWindow.h"

#include <windows.h>

#include <string>
#include <utility>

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
    CWin32NotificationWindow(HWND hWnd, std::string strClassName, HINSTANCE hInstance)
        : m_hWnd(hWnd), m_strClassName(std::move(strClassName)), m_hInstance(hInstance)
    {
    }

    // Runs on the thread that created the window. The class goes with its last window; while
    // another window of the class lives (a second binding), unregistering fails and leaves it.
    ~CWin32NotificationWindow() override
    {
        ::DestroyWindow(m_hWnd);
        ::UnregisterClassA(m_strClassName.c_str(), m_hInstance);
    }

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
    std::string m_strClassName;
    HINSTANCE m_hInstance;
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
    {
        ::UnregisterClassA(pszClassName, hInstance);
        return nullptr;
    }
    ::ShowWindow(hWnd, SW_HIDE);
    return std::make_unique<CWin32NotificationWindow>(hWnd, pszClassName, hInstance);
}

} // namespace platform
