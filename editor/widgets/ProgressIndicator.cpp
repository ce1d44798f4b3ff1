#include "editor/widgets/ProgressIndicator.h"

namespace
{
float limitProgress (float progress)
{
    // Written so that NaN fails the comparison and reads as 0.
    return progress > 0.0f ? juce::jmin (progress, 1.0f) : 0.0f;
}
} // namespace

ProgressIndicator::ProgressIndicator()
{
    setInterceptsMouseClicks (false, false);
}

void ProgressIndicator::setStutterProgress (float progress)
{
    stutterProgress = limitProgress (progress);
}

void ProgressIndicator::setRefreshProgress (float progress)
{
    refreshProgress = limitProgress (progress);
}
