#include "commands/PictureExport.h"

#include "commands/DeviceTable.h"
#include "commands/FileMessages.h"
#include "commands/MapFileCommands.h"
#include "formats/BmpFile.h"
#include "formats/NameBreaks.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "res/Layout.h"
#include "res/NamesLayout.h"
#include "res/StringTable.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace
{

bool IsModel(int nModel)
{
    return nModel == 0 || nModel == 1;
}

// The Belvik's buttons that start hidden: the members of the shift pairs shown with shift and
// the two state switches that share a place with a push button.
bool StartsHidden(const ModelLayout& layout, int nButton)
{
    for (const auto& aPairs : {layout.aShiftPairsA, layout.aShiftPairsB, layout.aStateTwins})
        for (const ButtonPair& pair : aPairs)
            if (pair.nSecond == nButton)
                return true;
    return false;
}

} // namespace

CPictureExport::CPictureExport(const CMapState& map, const IShownControl& panel, IPictureView& picture,
                               IPictureExportView& captions, INamesPictureView& names)
    : m_map(map), m_panel(panel), m_picture(picture), m_captions(captions), m_names(names)
{
}

void CPictureExport::Print()
{
    const CMapState& map = m_map;
    if (!map.m_bMapOpen || !IsModel(map.m_nModel))
        return;
    platform::FileDialogRequest request;
    request.strFilter = kPictureFileFilter;
    request.strDefaultExtension = kPictureFileExtension;
    request.strFolder = SaveStartFolder();
    request.bOverwritePrompt = true;

    // A picture that cannot be written is passed over without a word, except a read-only file,
    // which the system's own dialog refuses with its message.
    const auto tellReadOnly = [](platform::FileWriteResult result, const std::string& strPath)
    {
        if (result == platform::FileWriteResult::ReadOnly)
            platform::ShowMessageBox(ReadOnlyFileMessage(strPath), kMapCaption,
                                     platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning);
    };
    request.strTitle = kCommandsDialogTitle;
    if (const platform::FileDialogResult strPath = platform::ShowSaveFileDialog(request))
        tellReadOnly(ExportCommandsPicture(platform::ToFileSystemPath(*strPath)), *strPath);
    request.strTitle = kNamesDialogTitle;
    if (const platform::FileDialogResult strPath = platform::ShowSaveFileDialog(request))
        tellReadOnly(ExportNamesPicture(platform::ToFileSystemPath(*strPath)), *strPath);
}

platform::FileWriteResult CPictureExport::ExportCommandsPicture(const std::filesystem::path& path)
{
    if (!IsModel(m_map.m_nModel))
        return platform::FileWriteResult::Failed;
    // The captions come back whatever happens while they show the messages.
    struct CRestore
    {
        CPictureExport& export_;
        ~CRestore() { export_.RestoreCaptions(); }
    } restore{*this};
    ShowMessageCaptions();
    // The window's own drawing of the area, not a copy of the screen: nothing painted over the
    // window and no part of it beyond the screen's edge gets into the picture.
    const PicturePixels pixels = m_captions.RenderPictureArea(kCommandsPictureWidth, kCommandsPictureHeight);
    return pixels.IsEmpty()
               ? platform::FileWriteResult::Failed
               : WriteBmpFile(path, pixels.aPixels, pixels.nWidth, pixels.nHeight, kPictureBitDepth);
}

platform::FileWriteResult CPictureExport::ExportNamesPicture(const std::filesystem::path& path)
{
    const CMapState& map = m_map;
    if (!IsModel(map.m_nModel))
        return platform::FileWriteResult::Failed;
    const std::vector<PlacedText> aTexts = NamesPictureTexts(map, m_panel.ViewTab());
    const PicturePixels pixels = m_names.DrawNamesPicture(map.m_nModel, aTexts);
    return pixels.IsEmpty()
               ? platform::FileWriteResult::Failed
               : WriteBmpFile(path, pixels.aPixels, pixels.nWidth, pixels.nHeight, kPictureBitDepth);
}

void CPictureExport::ShowMessageCaptions()
{
    const CMapState& map = m_map;
    // Before the texts: a caption's width is measured in the font it is drawn with.
    m_captions.UseExportCaptionFont(true);
    ForEachSelectableRow(map,
                         [&](const Control& control, const ControlSelection& selection)
                         {
                             m_captions.SetCaptionText(selection.kind, selection.nNumber,
                                                       CommandCaptionText(control, map.m_bDecimalView));
                         });
    const int nViewTab = m_panel.ViewTab();
    if (nViewTab != 2 && nViewTab != 3)
    {
        // Hidden members of the shift pairs, state twins and encoder pairs included.
        for (ControlKind kind : {ControlKind::Button, ControlKind::Pot})
            for (int n = 1; n <= KindCount(map, kind); ++n)
                m_captions.ShowCaption(kind, n, true);
        return;
    }
    for (ControlKind kind : kHotSpotKinds)
        for (int n = 1; n <= KindCount(map, kind); ++n)
            m_captions.ShowCaption(kind, n, false);
    const int nHalf = map.m_nLedCount / 2;
    const int nFirst = nViewTab == 2 ? 1 : nHalf + 1;
    for (int n = nFirst; n < nFirst + nHalf; ++n)
        m_captions.ShowCaption(ControlKind::Led, n, true);
}

void CPictureExport::RestoreCaptions()
{
    const CMapState& map = m_map;
    m_captions.UseExportCaptionFont(false);
    const int nModel = map.m_nModel;
    const ModelLayout& layout = GetModelLayout(nModel);
    for (ControlKind kind : kHotSpotKinds)
        for (int n = 1; n <= KindCount(map, kind); ++n)
            m_captions.SetCaptionText(kind, n, LoadResString(CaptionStringId(kind, n - 1)));
    for (int n = 1; n <= map.m_nLedCount; ++n)
    {
        m_captions.SetCaptionText(ControlKind::Led, n, {});
        m_captions.ShowCaption(ControlKind::Led, n, false);
    }
    for (ControlKind kind : {ControlKind::Pot, ControlKind::Fader, ControlKind::Jog})
        for (int n = 1; n <= KindCount(map, kind); ++n)
            m_captions.ShowCaption(kind, n,
                                   !(kind == ControlKind::Pot && n > 2 && n <= 2 * layout.nEncoderPairs));
    for (int n = 1; n <= map.m_nButtonCount; ++n)
        m_captions.ShowCaption(ControlKind::Button, n, !StartsHidden(layout, n));
    if (nModel != 1)
        return;
    // The live layers again.
    m_picture.ShowShiftLayer(Deck::A);
    m_picture.ShowShiftLayer(Deck::B);
    m_picture.ShowCtrlLayer();
    // The layers leave the state twins alone: a twin shown in place of its push button (the
    // last one selected) keeps its caption, and the hidden one loses it.
    for (const ButtonPair& twin : layout.aStateTwins)
        for (int nButton : {twin.nFirst, twin.nSecond})
            m_captions.ShowCaption(ControlKind::Button, nButton,
                                   m_captions.IsHotSpotVisible(ControlKind::Button, nButton));
}
