#pragma once
// The message box handler of tests that script every question: a message (an OK box) takes its
// default answer, and any other box fails the test, naming it.
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"

#include <gtest/gtest.h>

namespace test_support
{

inline void AnswerMessagesFailQuestions(platform::CScriptedMessageBoxes& boxes)
{
    boxes.SetUnscriptedHandler(
        [](const platform::MessageBoxRequest& request)
        {
            if (request.buttons != platform::MessageBoxButtons::Ok)
                ADD_FAILURE() << "unexpected question: " << request;
            return platform::DefaultAnswer(request.buttons, request.nDefaultButton);
        });
}

// The file dialog handler of tests that script every dialog: any dialog not scripted fails the
// test, naming it, and is cancelled.
inline void FailUnscriptedFileDialogs(platform::CScriptedFileDialogs& dialogs)
{
    dialogs.SetUnscriptedHandler(
        [](const platform::FileDialogRequest& request)
        {
            ADD_FAILURE() << "unexpected file dialog: " << request;
            return platform::FileDialogResult();
        });
}

} // namespace test_support
