#include "platform/MessageBox.h"
#include "platform/ScriptedMessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform
{
namespace
{

std::mutex g_presenterMutex;
std::shared_ptr<IMessageBoxPresenter> g_pPresenter;

const char* ButtonsText(MessageBoxButtons buttons)
{
    switch (buttons)
    {
    case MessageBoxButtons::Ok:
        return "OK";
    case MessageBoxButtons::OkCancel:
        return "OK/Cancel";
    case MessageBoxButtons::YesNo:
        return "Yes/No";
    case MessageBoxButtons::YesNoCancel:
        return "Yes/No/Cancel";
    }
    return "?";
}

void PrintBox(const char* pszWhy, const MessageBoxRequest& request)
{
    std::fprintf(stderr, "%s: [%s] \"%s\" (%s, default %d)\n", pszWhy, request.strCaption.c_str(),
                 request.strText.c_str(), ButtonsText(request.buttons), request.nDefaultButton);
}

} // namespace

std::shared_ptr<IMessageBoxPresenter> SetMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> pPresenter)
{
    std::lock_guard lock(g_presenterMutex);
    std::swap(g_pPresenter, pPresenter);
    return pPresenter;
}

MessageBoxResult DefaultAnswer(MessageBoxButtons buttons, int nDefaultButton)
{
    switch (buttons)
    {
    case MessageBoxButtons::Ok:
        return MessageBoxResult::Ok;
    case MessageBoxButtons::OkCancel:
        return nDefaultButton == 1 ? MessageBoxResult::Cancel : MessageBoxResult::Ok;
    case MessageBoxButtons::YesNo:
        return nDefaultButton == 1 ? MessageBoxResult::No : MessageBoxResult::Yes;
    case MessageBoxButtons::YesNoCancel:
        return nDefaultButton == 1   ? MessageBoxResult::No
               : nDefaultButton == 2 ? MessageBoxResult::Cancel
                                     : MessageBoxResult::Yes;
    }
    return MessageBoxResult::Ok;
}

MessageBoxResult ShowMessageBox(const std::string& strText, const std::string& strCaption,
                                MessageBoxButtons buttons, MessageBoxIcon icon, int nDefaultButton)
{
    const MessageBoxRequest request{strText, strCaption, buttons, icon, nDefaultButton};
    std::shared_ptr<IMessageBoxPresenter> pPresenter;
    {
        std::lock_guard lock(g_presenterMutex);
        pPresenter = g_pPresenter;
    }
    if (!pPresenter)
    {
        PrintBox("message box", request);
        return DefaultAnswer(buttons, nDefaultButton);
    }
    return pPresenter->Show(request);
}

std::ostream& operator<<(std::ostream& stream, const MessageBoxRequest& request)
{
    return stream << "[" << request.strCaption << "] \"" << request.strText << "\" ("
                  << ButtonsText(request.buttons) << ", icon " << static_cast<int>(request.icon)
                  << ", default " << request.nDefaultButton << ")";
}

CScriptedMessageBoxes::CScriptedMessageBoxes()
    : CScriptedAnswers(
          [](const MessageBoxRequest& request) -> MessageBoxResult
          {
              PrintBox("unscripted message box", request);
              std::abort();
          })
{
}

} // namespace platform
