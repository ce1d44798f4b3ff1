/*
 * Shows the target label through the host when the mouse enters this area, and hides it on exit
 * unless it is being edited or the mouse has moved onto the label itself.
 */
#include "editor/widgets/LabelHoverArea.h"

#include "editor/widgets/HoverableLabel.h"

void LabelHoverArea::setHoverTarget (HoverTextHost* editor, HoverableLabel* label)
{
    owner = editor;
    targetLabel = label;
}

void LabelHoverArea::mouseEnter (const juce::MouseEvent&)
{
    if (owner != nullptr && targetLabel != nullptr)
        owner->showHoverText (targetLabel);
}

void LabelHoverArea::mouseExit (const juce::MouseEvent&)
{
    if (owner != nullptr && targetLabel != nullptr && ! targetLabel->isBeingEdited() &&
        ! targetLabel->isMouseOver (false) && targetLabel->isVisible())
        targetLabel->setVisible (false);
}
