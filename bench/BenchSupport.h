#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A host transport that plays at 120 BPM from a position the benchmark advances.
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setTimeInSamples (position);
        info.setIsPlaying (true);
        return info;
    }

    juce::int64 position = 0;
};
