#pragma once

// Quarter-sine fade-in and quarter-cosine fade-out at the edges of a slice or cycle, so a
// repetition starts and stops without a click.
struct EdgeFade
{
    int fadeLength = 0;
    double sampleRate = 44100.0;

    void prepare (double newSampleRate, int fadeMilliseconds) noexcept;

    // Fades in over the first fadeLength positions, else out over the last ones; the fade-in
    // wins where the two overlap. The result is clamped to [-1, 1].
    float applyInOut (float x, int position, int length) const noexcept;

    // Fades out over the last fadeLength positions; no clamp.
    float applyOut (float x, int position, int length) const noexcept;
};
