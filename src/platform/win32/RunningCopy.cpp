#include "platform/System.h"

#include <windows.h>

#include <future>
#include <string>
#include <thread>
#include <utility>

namespace platform
{
namespace
{

std::string ClassName(const char* pszName)
{
    return std::string(pszName) + "RunningCopy";
}

// The message a later copy posts; registered by name, so that both copies get the same number.
UINT ForwardMessage(const char* pszName)
{
    return ::RegisterWindowMessageA((std::string(pszName) + "Forward").c_str());
}

// A message-only window on a thread of its own; its procedure runs onForward for the message.
class CWin32RunningCopyListener final : public IRunningCopyListener
{
public:
    CWin32RunningCopyListener(std::string strClassName, UINT nForward, std::function<void()> onForward)
        : m_strClassName(std::move(strClassName)), m_nForward(nForward), m_onForward(std::move(onForward))
    {
        std::promise<HWND> created;
        std::future<HWND> window = created.get_future();
        m_thread = std::thread([this, &created] { Run(created); });
        m_hWnd = window.get();
    }

    ~CWin32RunningCopyListener() override
    {
        if (m_hWnd != nullptr)
            ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        m_thread.join();
    }

    bool Started() const { return m_hWnd != nullptr; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_NCCREATE)
        {
            const auto* pCreate = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
        }
        auto* pSelf = reinterpret_cast<CWin32RunningCopyListener*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (pSelf != nullptr && nMessage == pSelf->m_nForward)
        {
            pSelf->m_onForward();
            return 0;
        }
        if (nMessage == WM_DESTROY)
        {
            ::PostQuitMessage(0);
            return 0;
        }
        return ::DefWindowProcA(hWnd, nMessage, wParam, lParam);
    }

    void Run(std::promise<HWND>& created)
    {
        HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &CWin32RunningCopyListener::WindowProc;
        windowClass.hInstance = hInstance;
        windowClass.lpszClassName = m_strClassName.c_str();
        HWND hWnd = nullptr;
        if (::RegisterClassA(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS)
            hWnd = ::CreateWindowExA(0, m_strClassName.c_str(), nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     hInstance, this);
        created.set_value(hWnd);
        if (hWnd == nullptr)
        {
            ::UnregisterClassA(m_strClassName.c_str(), hInstance);
            return;
        }
        MSG message{};
        while (::GetMessageA(&message, nullptr, 0, 0) > 0)
        {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
        ::UnregisterClassA(m_strClassName.c_str(), hInstance);
    }

    std::string m_strClassName;
    UINT m_nForward;
    std::function<void()> m_onForward;
    HWND m_hWnd = nullptr;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<IRunningCopyListener> ListenForLaterCopies(const char* pszName,
                                                           std::function<void()> onForward)
{
    const UINT nForward = ForwardMessage(pszName);
    if (nForward == 0)
        return nullptr;
    auto pListener =
        std::make_unique<CWin32RunningCopyListener>(ClassName(pszName), nForward, std::move(onForward));
    if (!pListener->Started())
        return nullptr;
    return pListener;
}

bool AskRunningCopyForward(const char* pszName)
{
    const UINT nForward = ForwardMessage(pszName);
    HWND hWnd = ::FindWindowExA(HWND_MESSAGE, nullptr, ClassName(pszName).c_str(), nullptr);
    if (nForward == 0 || hWnd == nullptr)
        return false;
    // The running copy may take the foreground from this one, which the user just started.
    DWORD nProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &nProcess);
    if (nProcess != 0)
        ::AllowSetForegroundWindow(nProcess);
    return ::PostMessageA(hWnd, nForward, 0, 0) != 0;
}

} // namespace platform
