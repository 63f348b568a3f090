#pragma once

#include <memory>
#include <string>

namespace platform
{

// The address of an export, to be cast by the caller to the export's own function type.
using ExportAddress = void (*)();

// A loaded dynamic library, freed when destroyed.
class IDynamicLibrary
{
public:
    virtual ~IDynamicLibrary() = default;
    IDynamicLibrary(const IDynamicLibrary&) = delete;
    IDynamicLibrary& operator=(const IDynamicLibrary&) = delete;

    // The export of that name; nullptr when the library has none.
    virtual ExportAddress FindExport(const char* pszName) const = 0;

protected:
    IDynamicLibrary() = default;
};

// Loads a library by its Windows file name ("QDJAPI.dll"); nullptr when it cannot be loaded.
// On posix a name ending in ".dll" means the shared object "lib<name>.so"; a bare name is looked
// for in the program's own folder first, then on the library search path. A name with a folder
// part is loaded from that folder only.
std::unique_ptr<IDynamicLibrary> LoadDynamicLibrary(const std::string& strName);

// The posix file name for a Windows library name: "QDJAPI.dll" -> "libQDJAPI.so", with any
// folder part kept. Other names are returned unchanged.
std::string PosixLibraryFileName(const std::string& strName);

} // namespace platform
