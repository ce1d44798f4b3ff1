#pragma once

class HoverableLabel;

// What the hover widgets ask of the window that owns them. The window knows which control each
// value label belongs to and how that control's value reads, so it fills the label; the
// widgets only decide when a label appears and disappears. The editor implements this.
class HoverTextHost
{
public:
    virtual ~HoverTextHost() = default;

    // Fills the label's text from its control and makes it visible and frontmost; does nothing
    // for a null label or one that is already visible.
    virtual void showHoverText (HoverableLabel* label) = 0;
};
