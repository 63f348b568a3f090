#pragma once

#include "platform/MessageBox.h"

namespace platform::qt
{

// Shows each box as a modal QMessageBox with exactly the caption, buttons, icon and default
// button asked for. Needs a QApplication; runs on its thread.
class CQtMessageBoxPresenter final : public IMessageBoxPresenter
{
public:
    CQtMessageBoxPresenter() = default;
    MessageBoxResult Show(const MessageBoxRequest& request) override;
};

} // namespace platform::qt
