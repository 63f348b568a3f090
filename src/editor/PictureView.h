#pragma once

#include "editor/MarkPainter.h"
#include "formats/PictureTexts.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class Deck
{
    A,
    B,
};

// What the editor asks of the controller picture: build and destroy its widgets for a model,
// draw the looks of the controls, and show the layers and the view tab it is told to. The Qt
// picture implements it; it reads the model, the LED owners and the live layers from the map
// state it was given and changes no state itself. User-interface thread only.
class IPictureView : public IMarkPainter
{
public:
    // Builds the picture for the map state's model (destroying an earlier build first) with the
    // layers of its shift flags and ctrl state; does nothing for a model other than 0 and 1.
    virtual void BuildEditor() = 0;
    // Destroys every hot spot, overlay, caption and view tab of the current model.
    virtual void DestroyHotSpots() = 0;
    // Hides the controller picture and shows the start picture in its place.
    virtual void ShowStartPicture() = 0;
    // Gives every hot spot and every LED dot its plain look (no twin swap).
    virtual void ResetMarks() = 0;
    // Shows the members of the deck's shift pairs that its shift flag selects.
    virtual void ShowShiftLayer(Deck deck) = 0;
    // Shows the encoder pair of the ctrl state and hides the other encoder pots.
    virtual void ShowCtrlLayer() = 0;
    // Gives view tab nTab (1 Buttons, 2 LEDs, 3 Blinking LEDs) its selected look.
    virtual void ShowViewTab(int nTab) = 0;
    // Outlines a control the find field names (an LED on the button that carries it), or takes
    // the outline away; ClearFound takes every outline away.
    virtual void SetFound(ControlKind kind, int nNumber, bool bFound) = 0;
    virtual void ClearFound() = 0;
};

// An image as pixels 0xAARRGGBB, top row first, row after row; empty when it could not be made.
struct PicturePixels
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<std::uint32_t> aPixels;

    bool IsEmpty() const { return aPixels.empty(); }
};

// What the picture export asks of the controller picture: the captions' texts and visibility,
// and the pixels of the picture as the window draws it. Controls are named as for the marks;
// ControlKind::Led names the LED captions, hidden until an export shows them. Calls for a control the
// picture has no caption for do nothing. User-interface thread only.
class IPictureExportView
{
public:
    virtual ~IPictureExportView() = default;
    IPictureExportView(const IPictureExportView&) = delete;
    IPictureExportView& operator=(const IPictureExportView&) = delete;

    // bExport true: every caption is drawn and measured with the exported picture's font, hinted
    // vertically only, so that the FreeType of every system gives the same pixels (the window's
    // own font takes the system's hinting, which differs from one system to the next); false:
    // the window's font again.
    virtual void UseExportCaptionFont(bool bExport) = 0;
    // strText is Windows-1252.
    virtual void SetCaptionText(ControlKind kind, int nNumber, const std::string& strText) = 0;
    virtual void ShowCaption(ControlKind kind, int nNumber, bool bShown) = 0;
    // The control's hot spot exists and is shown.
    virtual bool IsHotSpotVisible(ControlKind kind, int nNumber) const = 0;
    // The top-left nWidth x nHeight pixels of the picture area drawn by the window itself, so
    // that whatever lies over the window or beyond the screen's edge does not show. Pixels
    // outside the window's client area are white.
    virtual PicturePixels RenderPictureArea(int nWidth, int nHeight) = 0;

protected:
    IPictureExportView() = default;
};

// Draws the names picture: the texts on the names template of a model. User-interface thread.
class INamesPictureView
{
public:
    virtual ~INamesPictureView() = default;
    INamesPictureView(const INamesPictureView&) = delete;
    INamesPictureView& operator=(const INamesPictureView&) = delete;

    // The template of model nModel (0 or 1) with the texts drawn on it, transparent pixels
    // made white; empty when the template cannot be loaded.
    virtual PicturePixels DrawNamesPicture(int nModel, std::span<const PlacedText> aTexts) = 0;

protected:
    INamesPictureView() = default;
};
