#pragma once

#include "engine/RelaxedAtomic.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Holds how far playback has come through the current stutter slice and refresh cycle (0 to
// 1), for the editor, which paints the two bars itself at its own scale. The component draws
// nothing and takes no clicks: while it is visible, the editor shows the bars.
class ProgressIndicator : public juce::Component
{
public:
    ProgressIndicator();

    // Values outside 0 to 1 are limited to it; one that is not a number counts as 0.
    void setStutterProgress (float progress);
    void setRefreshProgress (float progress);

    float getStutterProgress() const noexcept { return stutterProgress; }
    float getRefreshProgress() const noexcept { return refreshProgress; }

private:
    RelaxedAtomic<float> stutterProgress { 0.0f };
    RelaxedAtomic<float> refreshProgress { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressIndicator)
};
