#pragma once
// The message boxes and file dialogs a fixture answers from a script, installed for its lifetime.
// A fixture derives from one of these first, so that the hooks are in place before its window
// exists and stay until the window is gone.
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"

#include <memory>
#include <string>
#include <vector>

namespace test_support
{

class CScriptedBoxes
{
protected:
    // The texts of the boxes shown since the last call.
    std::vector<std::string> Texts()
    {
        std::vector<std::string> aTexts;
        for (const auto& box : m_pBoxes->TakeShown())
            aTexts.push_back(box.strText);
        return aTexts;
    }

    std::shared_ptr<platform::CScriptedMessageBoxes> m_pBoxes =
        std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope m_boxScope{m_pBoxes};
};

class CScriptedHooks : public CScriptedBoxes
{
protected:
    std::shared_ptr<platform::CScriptedFileDialogs> m_pDialogs =
        std::make_shared<platform::CScriptedFileDialogs>();
    platform::CFileDialogPresenterScope m_dialogScope{m_pDialogs};
};

} // namespace test_support
