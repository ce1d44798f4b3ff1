/*
 * Appends the speed group's rows to the table, one appendKeywordEntry call per row, so the order
 * written here is the order in the table. Every range names one of six ParamIDs: stutterTimeFree,
 * refreshTimeFree, stutterTimeBpm, refreshTimeBpm, stutterSync and refreshSync. Weights run from
 * 2.5 on the first row down to 0.7 on the geological row. Several keywords appear in more than one
 * row, here or in the tone group. Many keywords also contain another keyword as a substring, so
 * any text holding the longer one holds the shorter one too.
 */
#include "aigen/KeywordTable.h"
#include "processor/Parameters.h"

// Words of pace, duration and rhythmic feel, mapped onto the six timing parameters only. Each row
// has one of four forms:
// - the ladder (the first twelve rows), from the shortest lengths to the longest with falling
//   weights: the free stutter length, its division, the free refresh length, its division;
// - free and synced lengths together (free stutter, free refresh, stutter division, refresh
//   division), so the generated length follows the words whichever way the sync switches stand;
// - both sync switches on, then one stutter and one refresh division range;
// - both sync switches on, then single stutter divisions each kept with its own chance: the
//   survivors are averaged, so the division usually lands between the candidates.
// Every range of the first three forms is always kept. A few free lengths start below the
// parameter's minimum on purpose (the tiniest words); they are clamped when applied.
void addSpeedKeywords (std::vector<KeywordEntry>& table)
{
    using namespace ParamIDs;

    // This is the top rung and the file's highest weight. On every rung, each refresh range starts
    // above the start of the matching stutter range. 'micro' also heads the 'microscopic' row.
    // 'ultra fast' contains 'fast', a keyword two rungs down.
    appendKeywordEntry (table, { "instant", "micro", "tiny", "minuscule", "ultra fast" }, 2.5f,
                        { { stutterTimeFree, 1, 10, 1 },
                          { stutterTimeBpm, 0, 2, 1 },
                          { refreshTimeFree, 5, 25, 1 },
                          { refreshTimeBpm, 3, 5, 1 } });
    // This rung overlaps the one above it: stutter division 1 to 4 against 0 to 2, and refresh
    // division 4 to 7 against 3 to 5. 'lightning' also heads the storm row, whose free refresh is
    // far longer (200 to 1500).
    appendKeywordEntry (table, { "lightning", "blitz", "frantic", "manic", "insane" }, 2.2f,
                        { { stutterTimeFree, 10, 30, 1 },
                          { stutterTimeBpm, 1, 4, 1 },
                          { refreshTimeFree, 25, 80, 1 },
                          { refreshTimeBpm, 4, 7, 1 } });
    // 'fast' is contained in 'medium fast', 'ultra fast' and the tone group's 'fast chorus'.
    appendKeywordEntry (table, { "fast", "quick", "rapid", "speedy", "frenetic", "hyperactive" }, 2.0f,
                        { { stutterTimeFree, 25, 70, 1 },
                          { stutterTimeBpm, 3, 7, 1 },
                          { refreshTimeFree, 60, 200, 1 },
                          { refreshTimeBpm, 7, 10, 1 } });
    // 'crisp' is also a keyword of the tone group's bright row.
    appendKeywordEntry (table, { "brisk", "snappy", "crisp", "peppy", "zippy" }, 1.8f,
                        { { stutterTimeFree, 50, 120, 1 },
                          { stutterTimeBpm, 5, 9, 1 },
                          { refreshTimeFree, 150, 350, 1 },
                          { refreshTimeBpm, 9, 12, 1 } });
    // 'medium fast' contains 'fast', so a text holding it also holds the fast rung's keyword,
    // whose free stutter is shorter (25 to 70 against 90 to 200).
    appendKeywordEntry (table, { "moderate", "medium fast", "active", "lively", "energetic" }, 1.7f,
                        { { stutterTimeFree, 90, 200, 1 },
                          { stutterTimeBpm, 7, 11, 1 },
                          { refreshTimeFree, 250, 500, 1 },
                          { refreshTimeBpm, 11, 14, 1 } });
    // 'regular' is repeated in the 'straight' row, which switches both syncs on and picks single
    // divisions instead.
    appendKeywordEntry (table, { "normal", "standard", "regular", "typical", "average", "balanced" }, 1.5f,
                        { { stutterTimeFree, 150, 300, 1 },
                          { stutterTimeBpm, 9, 13, 1 },
                          { refreshTimeFree, 400, 800, 1 },
                          { refreshTimeBpm, 13, 16, 1 } });
    // Free refresh 600 to 1200 is 2.4 times free stutter 250 to 500 at both ends.
    appendKeywordEntry (table, { "relaxed", "easy", "comfortable", "laid back", "chill", "casual" }, 1.4f,
                        { { stutterTimeFree, 250, 500, 1 },
                          { stutterTimeBpm, 11, 15, 1 },
                          { refreshTimeFree, 600, 1200, 1 },
                          { refreshTimeBpm, 15, 17, 1 } });
    // 'slow' is contained in 'very slow' on the next rung, in 'slow motion' (half-time row) and in
    // 'slowing down' and 'getting slower' (ritardando row).
    appendKeywordEntry (table, { "slow", "unhurried", "leisurely", "gentle", "calm", "peaceful" }, 1.3f,
                        { { stutterTimeFree, 400, 800, 1 },
                          { stutterTimeBpm, 13, 16, 1 },
                          { refreshTimeFree, 1000, 2000, 1 },
                          { refreshTimeBpm, 16, 19, 1 } });
    // 'very slow' contains 'slow' from the rung above, and the two rows' free stutter ranges
    // overlap from 700 to 800.
    appendKeywordEntry (table, { "very slow", "sluggish", "languid", "lethargic", "drowsy" }, 1.2f,
                        { { stutterTimeFree, 700, 1500, 1 },
                          { stutterTimeBpm, 15, 18, 1 },
                          { refreshTimeFree, 1500, 3000, 1 },
                          { refreshTimeBpm, 18, 20, 1 } });
    // 'long' is contained in 'very long', 'ultra long', the tone group's 'long delay', and
    // 'prolonged' in this same row.
    appendKeywordEntry (table, { "long", "extended", "prolonged", "drawn out", "sustained" }, 1.0f,
                        { { stutterTimeFree, 1200, 2500, 1 },
                          { stutterTimeBpm, 16, 19, 1 },
                          { refreshTimeFree, 2500, 5000, 1 },
                          { refreshTimeBpm, 19, 21, 1 } });
    // Free refresh 4000 to 8000 is twice the free stutter's low end (2000) and 1.6 times its top
    // (5000).
    appendKeywordEntry (table, { "very long", "stretched", "marathon", "endless", "eternal" }, 0.9f,
                        { { stutterTimeFree, 2000, 5000, 1 },
                          { stutterTimeBpm, 18, 21, 1 },
                          { refreshTimeFree, 4000, 8000, 1 },
                          { refreshTimeBpm, 20, 22, 1 } });
    // Refresh division 21 to 22 is the ladder's narrowest division span. 'massive' and 'enormous'
    // recur in the 'macro' row, and 'massive' also recurs in the tone group's gravity row.
    appendKeywordEntry (table, { "ultra long", "infinite", "massive", "giant", "enormous", "huge" }, 0.8f,
                        { { stutterTimeFree, 4000, 10000, 1 },
                          { stutterTimeBpm, 20, 22, 1 },
                          { refreshTimeFree, 8000, 10000, 1 },
                          { refreshTimeBpm, 21, 22, 1 } });
    // This is the first synced row: min equals max equals 1 with chance 1, so both switches always
    // come out on. 'beat' is contained in 'beating', 'heartbeat' and 'off-beat'. 'tempo' and
    // 'metric' are contained in 'tempo change' and 'metric modulation'.
    appendKeywordEntry (table, { "rhythmic", "beat", "synced", "musical", "tempo", "groove", "metric", "quantized" },
                        1.5f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 10, 16, 1 },
                          { refreshTimeBpm, 14, 18, 1 } });
    // This row sets no refresh division. Candidates step by 3 from 0 to 18, and only 9 and 12 are
    // certain. With just those two kept the average is 10.5; with all seven it is 63/7 = 9.
    // 'triplets' contains 'triplet'.
    appendKeywordEntry (table, { "triplet", "triplets", "swing", "shuffled", "jazzy" }, 1.4f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 0, 0, 0.3f },
                          { stutterTimeBpm, 3, 3, 0.3f },
                          { stutterTimeBpm, 6, 6, 0.4f },
                          { stutterTimeBpm, 9, 9, 1 },
                          { stutterTimeBpm, 12, 12, 1 },
                          { stutterTimeBpm, 15, 15, 0.8f },
                          { stutterTimeBpm, 18, 18, 0.6f } });
    // Candidates step by 3 from 2 to 20, and 11 and 14 are certain. Keeping only those gives 12.5;
    // keeping all seven gives 77/7 = 11. 'dot' is contained in 'dotted', and 'extended note'
    // contains 'extended' from the 'long' rung.
    appendKeywordEntry (table, { "dotted", "dot", "extended note", "elongated" }, 1.3f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 2, 2, 0.2f },
                          { stutterTimeBpm, 5, 5, 0.3f },
                          { stutterTimeBpm, 8, 8, 0.5f },
                          { stutterTimeBpm, 11, 11, 1 },
                          { stutterTimeBpm, 14, 14, 1 },
                          { stutterTimeBpm, 17, 17, 0.6f },
                          { stutterTimeBpm, 20, 20, 0.3f } });
    // Candidates step by 3 from 4 to 19, and 13 and 16 are certain. Keeping only those gives 14.5;
    // keeping all six gives 69/6 = 11.5.
    appendKeywordEntry (table, { "straight", "even", "regular", "consistent", "steady" }, 1.2f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 4, 4, 0.2f },
                          { stutterTimeBpm, 7, 7, 0.4f },
                          { stutterTimeBpm, 10, 10, 0.8f },
                          { stutterTimeBpm, 13, 13, 1 },
                          { stutterTimeBpm, 16, 16, 1 },
                          { stutterTimeBpm, 19, 19, 0.5f } });
    // In the second form the two free lengths come first and the two divisions follow, unlike the
    // ladder's interleaved order. 'sharp' recurs in the crystalline row. 'fragmented' recurs in
    // the stutter row, whose free stutter of 15 to 90 brackets this row's 20 to 80.
    appendKeywordEntry (table, { "choppy", "staccato", "sharp", "cut", "sliced", "fragmented" }, 1.6f,
                        { { stutterTimeFree, 20, 80, 1 },
                          { refreshTimeFree, 100, 300, 1 },
                          { stutterTimeBpm, 4, 9, 1 },
                          { refreshTimeBpm, 9, 13, 1 } });
    // 'liquid' and 'flowing' recur in the water row, where free stutter is 250 to 700 against 300
    // to 900 here, and in the tone group's liquid row.
    appendKeywordEntry (table, { "smooth", "flowing", "liquid", "seamless", "continuous", "legato" }, 1.4f,
                        { { stutterTimeFree, 300, 900, 1 },
                          { refreshTimeFree, 800, 2000, 1 },
                          { stutterTimeBpm, 13, 17, 1 },
                          { refreshTimeBpm, 16, 20, 1 } });
    // Stutter division 0 to 22 and refresh division 3 to 22 are the widest division ranges in the
    // file.
    appendKeywordEntry (table, { "erratic", "random", "chaotic", "irregular", "unpredictable", "wild" }, 1.4f,
                        { { stutterTimeFree, 10, 500, 1 },
                          { refreshTimeFree, 25, 1000, 1 },
                          { stutterTimeBpm, 0, 22, 1 },
                          { refreshTimeBpm, 3, 22, 1 } });
    // The divisions, 13 to 16 and 16 to 19, are the same as the pendulum row's. 'pulse' recurs in
    // the heartbeat row, and 'pumping' in the tone group's sidechain row.
    appendKeywordEntry (table, { "pulsing", "pumping", "throbbing", "beating", "pulse" }, 1.5f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 13, 16, 1 },
                          { refreshTimeBpm, 16, 19, 1 } });
    // Candidate 4 is listed last, which does not change an average. Only 7 is certain: 7 alone
    // gives 7, 7 with 10 gives 8.5, and all four give 34/4 = 8.5. 'precise', 'mechanical' and
    // 'clockwork' recur in later rows.
    appendKeywordEntry (table, { "machine", "mechanical", "robotic", "precise", "clockwork", "automated" }, 1.5f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 7, 7, 1 },
                          { stutterTimeBpm, 10, 10, 0.9f },
                          { stutterTimeBpm, 13, 13, 0.5f },
                          { stutterTimeBpm, 4, 4, 0.3f } });
    // Free stutter 180 to 450 overlaps the relaxed rung's 250 to 500. 'organic' and 'natural'
    // recur in the tone group's wooden row.
    appendKeywordEntry (table, { "human", "organic", "natural", "breathe", "alive", "soulful" }, 1.2f,
                        { { stutterTimeFree, 180, 450, 1 },
                          { refreshTimeFree, 500, 1500, 1 },
                          { stutterTimeBpm, 11, 16, 1 },
                          { refreshTimeBpm, 15, 19, 1 } });
    // This row repeats the top rung's 'micro' with nearly the same ranges (free stutter 1 to 8
    // against 1 to 10). 'micro' is contained in 'microscopic' here. 'atomic' recurs in the
    // particle row and is contained in 'subatomic'.
    appendKeywordEntry (table, { "micro", "microscopic", "atomic", "nano", "infinitesimal" }, 2.2f,
                        { { stutterTimeFree, 1, 8, 1 },
                          { refreshTimeFree, 5, 40, 1 },
                          { stutterTimeBpm, 0, 2, 1 },
                          { refreshTimeBpm, 2, 6, 1 } });
    // 'massive' and 'enormous' also sit on the last rung, which has weight 0.8 against 1.0 here
    // and a free stutter starting at 4000 against 3000.
    appendKeywordEntry (table, { "macro", "massive", "gigantic", "enormous", "colossal" }, 1.0f,
                        { { stutterTimeFree, 3000, 8000, 1 },
                          { refreshTimeFree, 6000, 10000, 1 },
                          { stutterTimeBpm, 19, 22, 1 },
                          { refreshTimeBpm, 21, 22, 1 } });
    // 'spark' is contained in 'sparkle', a keyword of two tone rows, and also heads the tone
    // group's electric row.
    appendKeywordEntry (table, { "quantum", "burst", "flash", "spark", "flicker" }, 1.9f,
                        { { stutterTimeFree, 5, 40, 1 },
                          { refreshTimeFree, 30, 200, 1 },
                          { stutterTimeBpm, 0, 6, 1 },
                          { refreshTimeBpm, 4, 10, 1 } });
    // Both spellings, 'half time' and 'half-time', are listed because neither contains the other.
    // 'dragged' contains 'drag' from the ritardando row.
    appendKeywordEntry (table, { "half time", "half-time", "slow motion", "dragged", "half speed" }, 1.4f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 16, 19, 1 },
                          { refreshTimeBpm, 19, 22, 1 } });
    // This row mirrors the half-time row with both division starts nine steps lower: 7 against 16
    // and 10 against 19.
    appendKeywordEntry (table, { "double time", "double-time", "twice as fast", "accelerated", "double speed" }, 1.6f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 7, 11, 1 },
                          { refreshTimeBpm, 10, 14, 1 } });
    // Stutter division 4 to 10 against refresh division 13 to 16 keeps the two at least 3 steps
    // apart.
    appendKeywordEntry (table, { "subdivision", "subdivided", "split", "divided", "fractioned" }, 1.4f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 4, 10, 1 },
                          { refreshTimeBpm, 13, 16, 1 } });
    // This row mixes forms. One stutter candidate is a range (0 to 2, chance 0.2), 9 is the only
    // certain one, and the refresh range 6 to 18 is always kept. Keeping 4, 9 and 13 gives 26/3,
    // about 8.7. 'rhythmic' is contained in 'polyrhythmic' and 'multi-rhythmic'.
    appendKeywordEntry (table, { "polyrhythmic", "complex", "layered", "multi-rhythmic", "polyrhythm" }, 1.3f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 0, 2, 0.2f },
                          { stutterTimeBpm, 4, 4, 0.4f },
                          { stutterTimeBpm, 9, 9, 1 },
                          { stutterTimeBpm, 13, 13, 0.5f },
                          { stutterTimeBpm, 15, 15, 0.6f },
                          { refreshTimeBpm, 6, 18, 1 } });
    // 'off-beat' contains 'beat' from the rhythmic row. 'syncopated' and 'syncopation' are both
    // listed because neither contains the other.
    appendKeywordEntry (table, { "syncopated", "off-beat", "displaced", "shifted", "syncopation" }, 1.3f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 11, 14, 1 },
                          { refreshTimeBpm, 14, 17, 1 } });
    // 'modulation' is contained in 'metric modulation' in this same row. 'metric' and 'tempo' also
    // head the rhythmic row.
    appendKeywordEntry (table, { "metric modulation", "tempo change", "speed change", "modulation" }, 1.2f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 6, 18, 1 },
                          { refreshTimeBpm, 12, 21, 1 } });
    // There are two candidate sets, stutter 0, 3, 6 and refresh 1, 4, 7. In each set the chances
    // add up to 1, yet none is certain, so a set may lose every candidate: 0.7 times 0.7 times 0.6
    // = 0.294.
    appendKeywordEntry (table, { "cross rhythm", "cross-rhythm", "conflicting", "opposing" }, 1.3f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 0, 0, 0.3f },
                          { stutterTimeBpm, 3, 3, 0.3f },
                          { stutterTimeBpm, 6, 6, 0.4f },
                          { refreshTimeBpm, 1, 1, 0.3f },
                          { refreshTimeBpm, 4, 4, 0.3f },
                          { refreshTimeBpm, 7, 7, 0.4f } });
    // Free stutter 30 to 150 spans the fast and brisk rungs, 25 to 70 and 50 to 120.
    appendKeywordEntry (table, { "accelerando", "speeding up", "accelerating", "getting faster", "rush" }, 1.5f,
                        { { stutterTimeFree, 30, 150, 1 },
                          { refreshTimeFree, 150, 600, 1 },
                          { stutterTimeBpm, 4, 10, 1 },
                          { refreshTimeBpm, 10, 14, 1 } });
    // 'drag' is contained in 'dragged' from the half-time row. 'slowing down' and 'getting slower'
    // contain 'slow'.
    appendKeywordEntry (table, { "ritardando", "slowing down", "decelerating", "getting slower", "drag" }, 1.3f,
                        { { stutterTimeFree, 400, 1200, 1 },
                          { refreshTimeFree, 1000, 3000, 1 },
                          { stutterTimeBpm, 14, 19, 1 },
                          { refreshTimeBpm, 17, 21, 1 } });
    // 'flexible' recurs in the elastic row and in the tone group's rubber row.
    appendKeywordEntry (table, { "rubato", "flexible", "expressive", "free time", "emotional" }, 1.1f,
                        { { stutterTimeFree, 150, 900, 1 },
                          { refreshTimeFree, 400, 2500, 1 },
                          { stutterTimeBpm, 10, 18, 1 },
                          { refreshTimeBpm, 14, 21, 1 } });
    // 'stutter' is contained in 'stuttering' here and in the tone group's 'stuttered gate'.
    // 'fragmented' repeats the choppy row's keyword, whose ranges lie close to these.
    appendKeywordEntry (table, { "stutter", "stuttering", "glitched", "broken", "fragmented" }, 2.0f,
                        { { stutterTimeFree, 15, 90, 1 },
                          { refreshTimeFree, 120, 500, 1 },
                          { stutterTimeBpm, 3, 9, 1 },
                          { refreshTimeBpm, 10, 15, 1 } });
    // 'repeat' is contained in 'repeating' and in the tone group's 'tight repeat', and it also
    // heads the tone group's delay row. 'loop' is contained in 'looped'.
    appendKeywordEntry (table, { "repeat", "repeating", "loop", "looped", "cycling" }, 1.6f,
                        { { stutterTimeFree, 100, 400, 1 },
                          { refreshTimeFree, 800, 2000, 1 },
                          { stutterTimeBpm, 10, 14, 1 },
                          { refreshTimeBpm, 16, 20, 1 } });
    // 'particles' contains 'particle', a keyword of the atomic row.
    appendKeywordEntry (table, { "granular", "grain", "texture", "particles", "sand" }, 1.7f,
                        { { stutterTimeFree, 5, 40, 1 },
                          { refreshTimeFree, 50, 300, 1 },
                          { stutterTimeBpm, 0, 5, 1 },
                          { refreshTimeBpm, 6, 12, 1 } });
    // These five keywords are exactly those of the tone group's rubber row, listed in another
    // order.
    appendKeywordEntry (table, { "elastic", "stretchy", "flexible", "rubber", "bouncy" }, 1.2f,
                        { { stutterTimeFree, 80, 400, 1 },
                          { refreshTimeFree, 300, 1200, 1 },
                          { stutterTimeBpm, 8, 14, 1 },
                          { refreshTimeBpm, 13, 18, 1 } });
    // Only 7 is certain. Keeping all four of 1, 4, 7 and 10 gives 22/4 = 5.5. 'crystal' is
    // contained in 'crystalline', and both recur in the tone group's ice row.
    appendKeywordEntry (table, { "crystalline", "crystal", "precise", "sharp", "clean", "surgical" }, 1.4f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 1, 1, 0.4f },
                          { stutterTimeBpm, 4, 4, 0.6f },
                          { stutterTimeBpm, 7, 7, 1 },
                          { stutterTimeBpm, 10, 10, 0.5f } });
    // Five of these keywords recur in the tone group's liquid row, and 'liquid' and 'flowing' also
    // recur in the smooth row.
    appendKeywordEntry (table, { "liquid", "water", "flowing", "fluid", "stream", "wave" }, 1.2f,
                        { { stutterTimeFree, 250, 700, 1 },
                          { refreshTimeFree, 700, 1800, 1 },
                          { stutterTimeBpm, 12, 16, 1 },
                          { refreshTimeBpm, 16, 19, 1 } });
    // Stutter division 2 to 10 and refresh division 10 to 19 meet at 10.
    appendKeywordEntry (table, { "fractal", "recursive", "nested", "mandelbrot", "self-similar" }, 1.2f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 2, 10, 1 },
                          { refreshTimeBpm, 10, 19, 1 } });
    // None of the five candidates is certain, so all of them are dropped with chance 0.5 times 0.4
    // times 0.1 times 0.2 times 0.5 = 0.002. 'bit' is contained in the tone group's '8bit',
    // '1bit', '2bit', '12bit' and 'bitcrushed'.
    appendKeywordEntry (table, { "binary", "digital", "on off", "zero one", "bit", "byte" }, 1.3f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 1, 1, 0.5f },
                          { stutterTimeBpm, 4, 4, 0.6f },
                          { stutterTimeBpm, 7, 7, 0.9f },
                          { stutterTimeBpm, 10, 10, 0.8f },
                          { stutterTimeBpm, 13, 13, 0.5f } });
    // The chances rise with the division, 0.1 at 1 up to 0.8 at 16, so the survivors lean long:
    // keeping only 13 and 16 gives 14.5. None is certain. 'spiral' recurs in the spiral row and is
    // contained in 'spiraling'.
    appendKeywordEntry (table, { "fibonacci", "golden ratio", "mathematical", "sequence", "spiral" }, 1.2f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 1, 1, 0.1f },
                          { stutterTimeBpm, 4, 4, 0.1f },
                          { stutterTimeBpm, 7, 7, 0.2f },
                          { stutterTimeBpm, 10, 10, 0.3f },
                          { stutterTimeBpm, 13, 13, 0.5f },
                          { stutterTimeBpm, 16, 16, 0.8f } });
    // The candidates are the primes from 2 to 19, and none is certain. 'prime' is contained in
    // 'prime number' and 'mathematical prime', and the latter also contains 'mathematical' from
    // the fibonacci row.
    appendKeywordEntry (table, { "prime", "prime number", "indivisible", "mathematical prime" }, 1.1f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 2, 2, 0.3f },
                          { stutterTimeBpm, 3, 3, 0.3f },
                          { stutterTimeBpm, 5, 5, 0.4f },
                          { stutterTimeBpm, 7, 7, 0.6f },
                          { stutterTimeBpm, 11, 11, 0.9f },
                          { stutterTimeBpm, 13, 13, 0.8f },
                          { stutterTimeBpm, 17, 17, 0.5f },
                          { stutterTimeBpm, 19, 19, 0.3f } });
    // 'swinging' contains 'swing', a keyword of the triplet row.
    appendKeywordEntry (table, { "pendulum", "swinging", "oscillating", "back and forth", "metronome" }, 1.3f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 13, 16, 1 },
                          { refreshTimeBpm, 16, 19, 1 } });
    // 'spiral' repeats a keyword of the fibonacci row, which syncs both switches. This row
    // proposes free and synced lengths instead.
    appendKeywordEntry (table, { "spiral", "spiraling", "helix", "twisting", "coiling" }, 1.1f,
                        { { stutterTimeFree, 60, 500, 1 },
                          { refreshTimeFree, 400, 1600, 1 },
                          { stutterTimeBpm, 6, 15, 1 },
                          { refreshTimeBpm, 13, 19, 1 } });
    // 'atomic' repeats the micro row's keyword and is contained in 'subatomic' here. 'particle' is
    // contained in 'particles' from the granular row.
    appendKeywordEntry (table, { "atomic", "molecular", "subatomic", "particle", "electron" }, 2.0f,
                        { { stutterTimeFree, 1, 15, 1 },
                          { refreshTimeFree, 3, 60, 1 },
                          { stutterTimeBpm, 0, 3, 1 },
                          { refreshTimeBpm, 2, 7, 1 } });
    // Free refresh 5000 to 10000 and refresh division 21 to 22 sit at the top of their rows'
    // ranges in this file.
    appendKeywordEntry (table, { "cosmic", "universe", "galactic", "stellar", "astronomical" }, 0.9f,
                        { { stutterTimeFree, 2000, 6000, 1 },
                          { refreshTimeFree, 5000, 10000, 1 },
                          { stutterTimeBpm, 18, 22, 1 },
                          { refreshTimeBpm, 21, 22, 1 } });
    // 'breath' is contained in 'breathing' and 'breathe'. 'breathing' also heads the tone group's
    // sidechain row.
    appendKeywordEntry (table, { "breathing", "breath", "inhale", "exhale", "respiratory" }, 1.1f,
                        { { stutterTimeFree, 600, 1500, 1 },
                          { refreshTimeFree, 2000, 4000, 1 },
                          { stutterTimeBpm, 15, 18, 1 },
                          { refreshTimeBpm, 19, 21, 1 } });
    // 'heartbeat' contains both 'heart' and 'beat'. 'pulse' repeats the pulsing row's keyword,
    // whose divisions sit just below these.
    appendKeywordEntry (table, { "heartbeat", "heart", "cardiac", "pulse", "lub dub" }, 1.4f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 14, 17, 1 },
                          { refreshTimeBpm, 19, 21, 1 } });
    // 'clock' is contained in 'clockwork'. 'clockwork' and 'mechanical' repeat keywords of the
    // machine row, which picks single divisions instead.
    appendKeywordEntry (table, { "clockwork", "clock", "tick tock", "mechanical", "gears" }, 1.3f,
                        { { stutterSync, 1, 1, 1 },
                          { refreshSync, 1, 1, 1 },
                          { stutterTimeBpm, 10, 13, 1 },
                          { refreshTimeBpm, 16, 19, 1 } });
    // 'lightning' repeats the second rung's keyword, but free refresh here is 200 to 1500 against
    // 25 to 80 there. The tone group's 'light' is contained in 'lightning'.
    appendKeywordEntry (table, { "lightning", "thunder", "storm", "electric", "bolt" }, 1.9f,
                        { { stutterTimeFree, 3, 30, 1 },
                          { refreshTimeFree, 200, 1500, 1 },
                          { stutterTimeBpm, 0, 5, 1 },
                          { refreshTimeBpm, 12, 19, 1 } });
    // This row has the file's lowest weight, 0.7, and both divisions fixed at 22. 'mountain' is
    // contained in the tone group's 'mountain echo'.
    appendKeywordEntry (table, { "geological", "tectonic", "mountain", "erosion", "continental" }, 0.7f,
                        { { stutterTimeFree, 8000, 10000, 1 },
                          { refreshTimeFree, 9000, 10000, 1 },
                          { stutterTimeBpm, 22, 22, 1 },
                          { refreshTimeBpm, 22, 22, 1 } });
    // Free stutter spans a factor of ten (20 to 200) and free refresh a factor of five (200 to
    // 1000).
    appendKeywordEntry (table, { "viral", "spreading", "multiplying", "exponential", "contagious" }, 1.3f,
                        { { stutterTimeFree, 20, 200, 1 },
                          { refreshTimeFree, 200, 1000, 1 },
                          { stutterTimeBpm, 3, 12, 1 },
                          { refreshTimeBpm, 12, 18, 1 } });
}
