#include "commands/FileMessages.h"

std::string MapFileReadMessage(const std::string& strPath, const platform::FileReadFailure& failure)
{
    const std::string strFile = "\"" + strPath + "\"";
    std::string strText;
    switch (failure.error)
    {
    case platform::FileReadError::CannotOpen:
        strText = strFile + " could not be opened: " + failure.strReason + ".";
        break;
    case platform::FileReadError::NotRegular:
        strText = strFile + " is not a map file: it is a folder, a device or a pipe, not a regular file.";
        break;
    case platform::FileReadError::TooLarge:
        strText = strFile + " is not a map file: it holds more than " +
                  std::to_string(kMaxMapFileBytes / 1024) + " KB, and a map file about 8 KB.";
        break;
    case platform::FileReadError::ReadFailed:
        strText = strFile + " could not be read: " + failure.strReason + ".";
        break;
    }
    return strText + "\n\nNothing was loaded.";
}

std::string ReadOnlyFileMessage(const std::string& strPath)
{
    return strPath + "\nThis file is set to read-only.\nTry again with a different file name.";
}
