#pragma once

#include "editor/MarkPainter.h"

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
};
