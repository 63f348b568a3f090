#pragma once

#include "editor/PictureView.h"
#include "editor/ShownControl.h"
#include "formats/PictureTexts.h"
#include "model/MapState.h"
#include "platform/FileIo.h"
#include "res/NamesLayout.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// File > Print: the commands picture (the controller picture with every caption showing its
// control's MIDI message) and the names picture (the user's names on a printable sheet), both
// of the view tab in use, written as BMP files.

inline constexpr const char* kCommandsDialogTitle = "Save MIDI control commands";
inline constexpr const char* kNamesDialogTitle = "Save MIDI control names";
inline constexpr const char* kPictureFileFilter = "BMP Files (*.bmp)|*.bmp||";
inline constexpr const char* kPictureFileExtension = ".bmp";
inline constexpr int kCommandsPictureWidth = 715;
inline constexpr int kCommandsPictureHeight = 485;
// Both pictures are written with 24 bits per pixel.
inline constexpr int kPictureBitDepth = 24;

// Print on the open map in the panel's view tab. The map, the panel and the views must
// outlive this object.
// User-interface thread only.
class CPictureExport
{
public:
    CPictureExport(const CMapState& map, const IShownControl& panel, IPictureView& picture,
                   IPictureExportView& captions, INamesPictureView& names);
    CPictureExport(const CPictureExport&) = delete;
    CPictureExport& operator=(const CPictureExport&) = delete;

    // Asks where to write the commands picture and writes it, then asks where to write the
    // names picture and writes it; a cancelled dialog skips its picture only. The dialogs start
    // in SaveStartFolder. Does nothing without an open map.
    void Print();

    // The picture written to path; Failed (and no file) when the pixels could not be had or the
    // file not written, ReadOnly when path is a read-only file. The captions and layers are
    // restored either way.
    platform::FileWriteResult ExportCommandsPicture(const std::filesystem::path& path);
    platform::FileWriteResult ExportNamesPicture(const std::filesystem::path& path);

private:
    // Every caption shows its row's message; the captions of the view tab show, the others hide.
    void ShowMessageCaptions();
    // Texts back to the references, visibility back to the picture's layers.
    void RestoreCaptions();

    const CMapState& m_map;
    const IShownControl& m_panel;
    IPictureView& m_picture;
    IPictureExportView& m_captions;
    INamesPictureView& m_names;
};
