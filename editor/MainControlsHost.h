#pragma once

// What a popup asks of the window it covers: the window hides its main-page controls while the
// popup is open and shows them again when it closes. The editor implements this; the popups
// hold a reference to it rather than to the editor class, so they can be built and tested on
// their own.
class MainControlsHost
{
public:
    virtual ~MainControlsHost() = default;

    virtual void hideMainControls() = 0;
    virtual void showMainControls() = 0;
};
