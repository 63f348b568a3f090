#pragma once

#include <string>

// What the commands below the main window need of it: its title and the File menu's items. It
// lives with the lowest of the folders that use it (Apply marks the title, New, Load and Save set
// it); the main window implements it. Texts are Windows-1252. User-interface thread only.
class IShell
{
public:
    virtual ~IShell() = default;
    IShell(const IShell&) = delete;
    IShell& operator=(const IShell&) = delete;

    virtual void SetTitle(const std::string& strTitle) = 0;
    // Enables "Save", "Save As...", "Print" and "Reset" of the File menu, and "Load" too when
    // bWithLoad is set.
    virtual void EnableFileItems(bool bWithLoad) = 0;

protected:
    IShell() = default;
};
