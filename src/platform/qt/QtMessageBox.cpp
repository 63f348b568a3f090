#include "platform/qt/QtMessageBox.h"
#include "platform/qt/Windows1252.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <vector>

namespace platform::qt
{
namespace
{

struct ButtonChoice
{
    QMessageBox::StandardButton button;
    MessageBoxResult result;
};

std::vector<ButtonChoice> ButtonsOf(MessageBoxButtons buttons)
{
    switch (buttons)
    {
    case MessageBoxButtons::Ok:
        return {{QMessageBox::Ok, MessageBoxResult::Ok}};
    case MessageBoxButtons::OkCancel:
        return {{QMessageBox::Ok, MessageBoxResult::Ok}, {QMessageBox::Cancel, MessageBoxResult::Cancel}};
    case MessageBoxButtons::YesNo:
        return {{QMessageBox::Yes, MessageBoxResult::Yes}, {QMessageBox::No, MessageBoxResult::No}};
    case MessageBoxButtons::YesNoCancel:
        return {{QMessageBox::Yes, MessageBoxResult::Yes},
                {QMessageBox::No, MessageBoxResult::No},
                {QMessageBox::Cancel, MessageBoxResult::Cancel}};
    }
    return {{QMessageBox::Ok, MessageBoxResult::Ok}};
}

QMessageBox::Icon IconOf(MessageBoxIcon icon)
{
    switch (icon)
    {
    case MessageBoxIcon::None:
        return QMessageBox::NoIcon;
    case MessageBoxIcon::Error:
        return QMessageBox::Critical;
    case MessageBoxIcon::Warning:
        return QMessageBox::Warning;
    case MessageBoxIcon::Information:
        return QMessageBox::Information;
    case MessageBoxIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBoxResult CQtMessageBoxPresenter::Show(const MessageBoxRequest& request)
{
    const std::vector<ButtonChoice> aChoices = ButtonsOf(request.buttons);
    QMessageBox::StandardButtons buttons;
    for (const ButtonChoice& choice : aChoices)
        buttons |= choice.button;

    // A box without a caption shows the program's name, as Windows shows the application's title.
    const QString caption = request.strCaption.empty() ? QGuiApplication::applicationDisplayName()
                                                       : FromWindows1252(request.strCaption);
    QMessageBox box(IconOf(request.icon), caption, FromWindows1252(request.strText), buttons);
    const std::size_t nDefault =
        request.nDefaultButton >= 0 && static_cast<std::size_t>(request.nDefaultButton) < aChoices.size()
            ? static_cast<std::size_t>(request.nDefaultButton)
            : 0;
    box.setDefaultButton(aChoices[nDefault].button);
    // Closing the box without a button counts as its escape button: Cancel, else No, else OK.
    const int nPressed = box.exec();
    for (const ButtonChoice& choice : aChoices)
        if (nPressed == choice.button)
            return choice.result;
    return aChoices.back().result;
}

} // namespace platform::qt
