#pragma once

#include <memory>
#include <string>

namespace platform
{

enum class MessageBoxButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
};

enum class MessageBoxIcon
{
    None,
    Error,
    Warning,
    Information,
    Question,
};

// The button the user pressed.
enum class MessageBoxResult
{
    Ok,
    Cancel,
    Yes,
    No,
};

// One box as the program asks for it. Texts are Windows-1252; nDefaultButton is the 0-based
// position of the default button among the buttons (Yes, No, Cancel or OK, Cancel).
struct MessageBoxRequest
{
    std::string strText;
    std::string strCaption;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
    int nDefaultButton = 0;

    bool operator==(const MessageBoxRequest&) const = default;
};

// Shows boxes for the program: the Qt presenter in the program, a scripted one in tests.
class IMessageBoxPresenter
{
public:
    virtual ~IMessageBoxPresenter() = default;
    IMessageBoxPresenter(const IMessageBoxPresenter&) = delete;
    IMessageBoxPresenter& operator=(const IMessageBoxPresenter&) = delete;

    // Shows the box modally and returns the button pressed. Runs on the user-interface thread.
    virtual MessageBoxResult Show(const MessageBoxRequest& request) = 0;

protected:
    IMessageBoxPresenter() = default;
};

// Installs the presenter every later box goes to and returns the one it replaces. With none
// installed a box is written to the standard error stream and answered with its default button.
std::shared_ptr<IMessageBoxPresenter>
SetMessageBoxPresenter(std::shared_ptr<IMessageBoxPresenter> pPresenter);

// Shows one message box through the installed presenter.
MessageBoxResult ShowMessageBox(const std::string& strText, const std::string& strCaption,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                MessageBoxIcon icon = MessageBoxIcon::None, int nDefaultButton = 0);

// The answer the default button gives: the button at nDefaultButton, else the first one.
MessageBoxResult DefaultAnswer(MessageBoxButtons buttons, int nDefaultButton);

} // namespace platform
