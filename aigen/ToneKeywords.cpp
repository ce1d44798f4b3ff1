/*
 * Appends the tone group's rows in order; each range names a module parameter from ParamIDs in
 * that parameter's own units. Across the rows, frequency values run from 150 to 16000 and mixes
 * stay within 10 to 100. Feedbacks are fractions below 1, and thresholds and sidechain volume are
 * negative. As in the speed group, many keywords recur across rows, or contain another row's
 * keyword as a substring.
 */
#include "aigen/KeywordTable.h"
#include "processor/Parameters.h"

// Words naming an effect or a sound colour, then words of material and physical imagery. A row
// first sets its main module (always kept, always with the module's mix), then up to three
// further modules sharing one lower chance each; chances never rise along a row. The effect rows
// set one module (a few add a second), the material rows combine two or three. Spread width for
// "wide" is proposed beyond its maximum so that it lands on full width.
void addToneKeywords (std::vector<KeywordEntry>& table)
{
    using namespace ParamIDs;

    // 'muffled' recurs in the fabric row, whose cutoff range of 800 to 3000 overlaps this one.
    appendKeywordEntry (table, { "filter", "filtered", "muffled", "dampened", "rolled off" }, 2.0f,
                        { { lopassFreq, 1000, 8000, 1 }, { lopassMix, 30, 80, 1 } });
    // The cutoff is lower than the filter row's (400 to 2500 against 1000 to 8000). 'dark' recurs
    // in the shadow row, and 'warm' in the saturated row.
    appendKeywordEntry (table, { "dark", "warm", "dull", "muddy", "subdued" }, 2.1f,
                        { { lopassFreq, 400, 2500, 1 }, { lopassMix, 50, 90, 1 } });
    // 'bright', 'sparkle', 'presence' and 'airy' each recur in the light, excited or wind rows.
    appendKeywordEntry (table, { "bright", "crisp", "airy", "sparkle", "presence" }, 2.0f,
                        { { exciterFreq, 6000, 12000, 1 },
                          { exciterAmt, 40, 70, 1 },
                          { exciterMix, 30, 60, 1 },
                          { hipassFreq, 150, 400, 0.6f },
                          { hipassMix, 20, 50, 0.6f } });
    // This high-pass range, 500 to 2000, starts above the bright row's 150 to 400. 'thin' recurs
    // in the paper row.
    appendKeywordEntry (table, { "thin", "hollow", "tinny", "high pass", "hipass" }, 1.9f,
                        { { hipassFreq, 500, 2000, 1 }, { hipassMix, 60, 100, 1 } });
    // 'phone' is contained in 'telephone' and 'vintage phone', and 'radio' in 'am radio'.
    appendKeywordEntry (table, { "telephone", "phone", "radio", "am radio", "vintage phone", "walkie talkie" }, 2.2f,
                        { { telephonePeak, 60, 100, 1 },
                          { telephoneMix, 50, 90, 1 },
                          { lopassFreq, 2000, 4000, 0.7f },
                          { lopassMix, 30, 60, 0.7f } });
    // 'saturated' recurs in the saturated row, which sets the saturation module instead.
    appendKeywordEntry (
        table, { "distorted", "distortion", "overdrive", "clipped", "saturated" }, 2.2f,
        { { distortionDrive, 40, 80, 1 }, { distortionTone, 40, 70, 1 }, { distortionMix, 50, 90, 1 } });
    // Weight 2.3 is this group's highest and is shared with the extreme bitcrush row. 'heavy'
    // recurs in the gravity row.
    appendKeywordEntry (table, { "heavy", "brutal", "crushing", "aggressive", "harsh", "violent" }, 2.3f,
                        { { distortionDrive, 70, 100, 1 },
                          { distortionMix, 80, 100, 1 },
                          { bitcrusherBit, 2, 6, 0.8f },
                          { bitcrusherMix, 40, 70, 0.8f } });
    // Every keyword here contains another row's keyword: 'distortion', 'overdrive', 'gentle',
    // 'soft' or 'warm'.
    appendKeywordEntry (table, { "subtle distortion", "gentle overdrive", "soft clipping", "warm saturation" }, 1.7f,
                        { { saturationDrive, 15, 40, 1 },
                          { saturationWarmth, 50, 80, 1 },
                          { saturationMix, 20, 50, 1 },
                          { distortionDrive, 10, 30, 0.6f },
                          { distortionMix, 10, 30, 0.6f } });
    // The tone range, 20 to 45, is darker than the distorted row's 40 to 70. 'fuzz' is contained
    // in 'fuzzy' and 'vintage fuzz'.
    appendKeywordEntry (
        table, { "fuzz", "fuzzy", "hairy", "woolly", "vintage fuzz" }, 2.0f,
        { { distortionDrive, 70, 100, 1 }, { distortionTone, 20, 45, 1 }, { distortionMix, 60, 100, 1 } });
    // This bit depth, 6 to 10, sits between the extreme row's 1 to 3 and the subtle row's 10 to
    // 14. 'crushed' is contained in 'bitcrushed' and 'heavily crushed'.
    appendKeywordEntry (table, { "digital", "bitcrushed", "8bit", "lo-fi", "pixelated", "crushed" }, 2.0f,
                        { { bitcrusherBit, 6, 10, 1 }, { bitcrusherMix, 50, 90, 1 } });
    // '12bit' in the subtle row contains '2bit'.
    appendKeywordEntry (table, { "extreme bitcrush", "1bit", "2bit", "heavily crushed", "nintendo" }, 2.3f,
                        { { bitcrusherBit, 1, 3, 1 }, { bitcrusherMix, 80, 100, 1 } });
    appendKeywordEntry (table, { "subtle digital", "light crush", "cd quality", "12bit" }, 1.6f,
                        { { bitcrusherBit, 10, 14, 1 }, { bitcrusherMix, 15, 40, 1 } });
    // 'record' is contained in 'worn record' in the next row, whose age of 70 to 100 lies above
    // this row's 30 to 60.
    appendKeywordEntry (table, { "vinyl", "record", "analog", "turntable", "needle", "wax" }, 1.9f,
                        { { vinylAge, 30, 60, 1 }, { vinylMix, 40, 70, 1 } });
    appendKeywordEntry (table, { "old vinyl", "worn record", "scratched", "dusty", "aged" }, 2.0f,
                        { { vinylAge, 70, 100, 1 }, { vinylMix, 60, 90, 1 } });
    appendKeywordEntry (table, { "tape", "cassette", "reel to reel", "magnetic", "wow and flutter" }, 2.0f,
                        { { tapesimWow, 30, 60, 1 }, { tapesimFlutter, 20, 50, 1 }, { tapesimMix, 50, 80, 1 } });
    // 'slap' is contained in 'slapback' and 'slap delay', and 'delay' is contained in four other
    // keywords.
    appendKeywordEntry (table, { "delay", "echo", "repeat", "slap", "slapback" }, 2.0f,
                        { { delayTime, 150, 500, 1 }, { delayMix, 30, 60, 1 }, { delayFeedback, 0.2f, 0.5f, 1 } });
    // 'cathedral' is listed both here and in the cathedral reverb row.
    appendKeywordEntry (table, { "long delay", "cathedral", "canyon", "mountain echo" }, 1.9f,
                        { { delayTime, 600, 1500, 1 }, { delayMix, 40, 70, 1 }, { delayFeedback, 0.5f, 0.8f, 1 } });
    // This row has the group's shortest delay times (40 to 120) and lowest feedback (0.05 to
    // 0.25).
    appendKeywordEntry (table, { "short delay", "slap delay", "quick echo", "tight repeat" }, 1.8f,
                        { { delayTime, 40, 120, 1 }, { delayMix, 25, 50, 1 }, { delayFeedback, 0.05f, 0.25f, 1 } });
    // This is the only row that sets delayPingPong, a single value of 1.
    appendKeywordEntry (table, { "ping pong", "stereo delay", "bouncing", "left right" }, 1.8f,
                        { { delayTime, 150, 400, 1 },
                          { delayMix, 50, 80, 1 },
                          { delayFeedback, 0.3f, 0.7f, 1 },
                          { delayPingPong, 1, 1, 1 } });
    // 'room' is contained in 'small room', and 'hall' in 'massive hall'.
    appendKeywordEntry (table, { "reverb", "hall", "room", "space", "ambience" }, 2.0f,
                        { { reverbTail, 1.5f, 4, 1 }, { reverbMix, 30, 60, 1 }, { reverbDiffuse, 50, 80, 1 } });
    // This row has the group's longest tails, 6 to 15.
    appendKeywordEntry (table, { "cathedral", "church", "massive hall", "cavern", "arena" }, 2.1f,
                        { { reverbTail, 6, 15, 1 }, { reverbMix, 50, 85, 1 }, { reverbDiffuse, 70, 95, 1 } });
    // This row has the shortest tails, 0.2 to 0.8. 'close' is contained in 'closet'.
    appendKeywordEntry (table, { "intimate", "close", "small room", "booth", "closet" }, 1.6f,
                        { { reverbTail, 0.2f, 0.8f, 1 }, { reverbMix, 15, 35, 1 } });
    // 'metallic' recurs in the metal row.
    appendKeywordEntry (table, { "plate", "plate reverb", "metallic", "vintage reverb" }, 1.8f,
                        { { reverbTail, 1, 3, 1 },
                          { reverbMix, 30, 55, 1 },
                          { reverbDiffuse, 80, 100, 1 },
                          { reverbPreDelay, 10, 40, 0.8f } });
    // 'shimmer' is contained in 'quick shimmer' and 'shimmering'.
    appendKeywordEntry (table, { "chorus", "doubling", "ensemble", "shimmer" }, 2.0f,
                        { { chorusDepth, 30, 60, 1 }, { chorusRate, 0.5f, 1.5f, 1 }, { chorusMix, 30, 60, 1 } });
    // Depth and rate are deeper and slower than the plain chorus row's 30 to 60 and 0.5 to 1.5.
    appendKeywordEntry (table, { "deep chorus", "wide chorus", "lush", "thick" }, 1.8f,
                        { { chorusDepth, 60, 100, 1 }, { chorusRate, 0.3f, 1, 1 }, { chorusMix, 50, 80, 1 } });
    // The rate of 2.5 to 5 tops every other chorus row. 'vibrato' recurs in the vibrato row.
    appendKeywordEntry (table, { "fast chorus", "vibrato", "quick shimmer", "trembling" }, 1.7f,
                        { { chorusRate, 2.5f, 5, 1 }, { chorusMix, 35, 65, 1 } });
    appendKeywordEntry (table, { "flanger", "flanging", "jet", "whoosh", "sweeping" }, 2.0f,
                        { { flangerDepth, 40, 80, 1 },
                          { flangerRate, 0.2f, 1, 1 },
                          { flangerFeedback, 0.3f, 0.6f, 1 },
                          { flangerMix, 40, 70, 1 } });
    // Feedback reaches 0.95, the highest feedback value in the group.
    appendKeywordEntry (table, { "extreme flanger", "jet engine", "through zero", "barber pole" }, 2.2f,
                        { { flangerDepth, 80, 100, 1 },
                          { flangerRate, 0.1f, 0.5f, 1 },
                          { flangerFeedback, 0.7f, 0.95f, 1 },
                          { flangerMix, 60, 100, 1 } });
    // 'phase' is contained in 'phaser' and in 'vintage phase'.
    appendKeywordEntry (table, { "phaser", "phase", "swoosh", "swirling", "rotating" }, 2.0f,
                        { { phaserDepth, 40, 70, 1 }, { phaserRate, 0.3f, 1.5f, 1 }, { phaserMix, 40, 70, 1 } });
    // 'stone phaser' contains 'stone', a keyword of the stone row.
    appendKeywordEntry (table, { "deep phaser", "stone phaser", "vintage phase", "thick phasing" }, 2.1f,
                        { { phaserDepth, 70, 100, 1 },
                          { phaserRate, 0.1f, 0.6f, 1 },
                          { phaserOrder, 3, 5, 1 },
                          { phaserMix, 50, 80, 1 } });
    // 'tight' is contained in 'tight stereo' and 'tight repeat'.
    appendKeywordEntry (table, { "compressed", "punchy", "tight", "controlled", "squashed" }, 1.7f,
                        { { compressorThreshold, -20, -5, 1 },
                          { compressorMix, 60, 90, 1 },
                          { compressorRatio, 4, 10, 1 },
                          { compressorAttack, 1, 10, 1 },
                          { compressorRelease, 50, 200, 1 } });
    // 'limited' recurs in the limiter row, and 'brick wall' is contained in 'brick wall limit'.
    appendKeywordEntry (table, { "heavily compressed", "brick wall", "smashed", "limited" }, 2.1f,
                        { { compressorThreshold, -40, -25, 1 },
                          { compressorRatio, 12, 20, 1 },
                          { compressorAttack, 0.1f, 2, 1 },
                          { compressorMix, 80, 100, 1 } });
    // The threshold range of -10 to -3 is the group's highest.
    appendKeywordEntry (table, { "limited", "loud", "maxed", "ceiling", "brick wall limit" }, 1.9f,
                        { { limiterThreshold, -10, -3, 1 }, { limiterRelease, 5, 30, 1 }, { limiterMix, 70, 100, 1 } });
    // 'stuttered gate' contains the speed group's keyword 'stutter'.
    appendKeywordEntry (table, { "gated", "chopped", "stuttered gate", "noise gate" }, 2.0f,
                        { { gateThreshold, -35, -15, 1 },
                          { gateAttack, 1, 5, 1 },
                          { gateRelease, 10, 80, 1 },
                          { gateMix, 60, 100, 1 } });
    // 'pump' is contained in 'pumping'.
    appendKeywordEntry (table, { "pumping", "ducking", "sidechain", "breathing", "pump" }, 2.0f,
                        { { sidechainVol, -30, -12, 1 }, { sidechainShape, 0, 2, 1 }, { sidechainMix, 50, 90, 1 } });
    appendKeywordEntry (table, { "wide", "stereo", "spacious", "expanded", "panoramic" }, 1.5f,
                        { { spreadWidth, 120, 200, 1 }, { spreadMix, 40, 80, 1 } });
    // 'tight stereo' contains 'tight' and 'stereo', keywords of the compressed and wide rows.
    appendKeywordEntry (table, { "mono", "narrow", "centered", "focused", "tight stereo" }, 1.6f,
                        { { spreadWidth, 0, 30, 1 }, { spreadMix, 60, 100, 1 } });
    // The electric row proposes a faster tremolo speed, 10 to 20.
    appendKeywordEntry (table, { "tremolo", "amplitude modulation", "volume wobble", "shaking" }, 2.0f,
                        { { tremoloSpeed, 3, 8, 1 }, { tremoloDepth, 50, 90, 1 }, { tremoloMix, 50, 90, 1 } });
    appendKeywordEntry (table, { "vibrato", "pitch wobble", "warble", "pitch bend" }, 2.0f,
                        { { vibratoRate, 3, 7, 1 }, { vibratoDepth, 30, 70, 1 }, { vibratoMix, 50, 90, 1 } });
    // This row sets the same module as the bright row but from 4000 instead of 6000, and without
    // the high-pass pair. 'air' is contained in 'airy' and 'hairy'.
    appendKeywordEntry (table, { "excited", "enhanced", "presence", "air", "sparkle" }, 1.6f,
                        { { exciterFreq, 4000, 10000, 1 }, { exciterAmt, 30, 60, 1 }, { exciterMix, 25, 55, 1 } });
    // Weight 1.3 is the group's lowest. 'less harsh' contains 'harsh' from the heavy row.
    appendKeywordEntry (
        table, { "de-essed", "smooth", "controlled sibilance", "less harsh" }, 1.3f,
        { { deesserFreq, 4000, 8000, 1 }, { deesserThreshold, -30, -10, 1 }, { deesserMix, 40, 80, 1 } });
    appendKeywordEntry (
        table, { "saturated", "warm", "tube", "valve", "harmonic" }, 1.8f,
        { { saturationDrive, 30, 60, 1 }, { saturationWarmth, 60, 90, 1 }, { saturationMix, 40, 70, 1 } });
    // 'worn' is contained in 'worn record'.
    appendKeywordEntry (
        table, { "lo-fi", "degraded", "worn", "damaged", "deteriorated" }, 2.0f,
        { { lofiDegrade, 40, 80, 1 }, { lofiMix, 50, 80, 1 }, { vinylAge, 50, 90, 0.6f }, { vinylMix, 30, 60, 0.6f } });
    // The low-pass cutoff of 200 to 800 is the group's lowest.
    appendKeywordEntry (table, { "underwater", "submerged", "aquatic", "oceanic", "deep sea" }, 1.9f,
                        { { lopassFreq, 200, 800, 1 },
                          { lopassMix, 70, 100, 1 },
                          { chorusDepth, 40, 70, 0.7f },
                          { chorusRate, 0.2f, 0.6f, 0.7f },
                          { chorusMix, 30, 50, 0.7f },
                          { reverbTail, 2, 5, 0.6f },
                          { reverbMix, 30, 50, 0.6f } });
    // The light bitcrush of 12 to 16 bits has chance 0.5.
    appendKeywordEntry (table, { "crystalline", "ice", "frozen", "glass", "crystal", "brittle" }, 1.7f,
                        { { exciterFreq, 8000, 15000, 1 },
                          { exciterAmt, 40, 80, 1 },
                          { exciterMix, 30, 60, 1 },
                          { reverbTail, 1, 4, 0.7f },
                          { reverbMix, 20, 50, 0.7f },
                          { bitcrusherBit, 12, 16, 0.5f },
                          { bitcrusherMix, 10, 30, 0.5f } });
    // 'metal' is contained in 'metallic'.
    appendKeywordEntry (table, { "metallic", "metal", "steel", "iron", "chrome", "aluminum" }, 1.8f,
                        { { flangerDepth, 30, 60, 1 },
                          { flangerFeedback, 0.6f, 0.9f, 1 },
                          { flangerMix, 40, 70, 1 },
                          { exciterFreq, 3000, 7000, 0.7f },
                          { exciterMix, 30, 60, 0.7f },
                          { distortionDrive, 20, 40, 0.5f },
                          { distortionMix, 20, 40, 0.5f } });
    // 'wood' is contained in 'wooden'.
    appendKeywordEntry (table, { "wooden", "wood", "organic", "natural", "earthy", "timber" }, 1.5f,
                        { { saturationDrive, 10, 30, 1 },
                          { saturationWarmth, 60, 90, 1 },
                          { saturationMix, 30, 60, 1 },
                          { lopassFreq, 4000, 9000, 0.7f },
                          { lopassMix, 20, 40, 0.7f },
                          { reverbTail, 0.5f, 1.5f, 0.5f },
                          { reverbMix, 15, 30, 0.5f } });
    appendKeywordEntry (table, { "plastic", "synthetic", "artificial", "fake", "processed" }, 1.5f,
                        { { bitcrusherBit, 8, 12, 1 },
                          { bitcrusherMix, 30, 60, 1 },
                          { phaserDepth, 30, 60, 0.7f },
                          { phaserMix, 20, 40, 0.7f },
                          { compressorThreshold, -25, -10, 0.6f },
                          { compressorMix, 40, 70, 0.6f } });
    // The vibrato rate of 0.5 to 2 is slower than the vibrato row's 3 to 7.
    appendKeywordEntry (table, { "rubber", "elastic", "bouncy", "flexible", "stretchy" }, 1.6f,
                        { { vibratoRate, 0.5f, 2, 1 },
                          { vibratoDepth, 40, 80, 1 },
                          { vibratoMix, 40, 70, 1 },
                          { tapesimWow, 40, 80, 0.7f },
                          { tapesimMix, 30, 60, 0.7f } });
    // The exciter frequency of 10000 to 16000 is the group's highest range. 'glass' repeats a
    // keyword of the ice row.
    appendKeywordEntry (table, { "glass", "fragile", "delicate", "transparent", "shimmering" }, 1.6f,
                        { { exciterFreq, 10000, 16000, 1 },
                          { exciterAmt, 30, 60, 1 },
                          { exciterMix, 20, 50, 1 },
                          { chorusDepth, 20, 40, 0.7f },
                          { chorusMix, 20, 40, 0.7f },
                          { reverbTail, 2, 6, 0.6f },
                          { reverbMix, 25, 50, 0.6f } });
    // 'soft' is contained in 'soft clipping'.
    appendKeywordEntry (table, { "fabric", "cloth", "textile", "soft", "muffled", "padded" }, 1.6f,
                        { { lopassFreq, 800, 3000, 1 },
                          { lopassMix, 50, 90, 1 },
                          { compressorThreshold, -20, -10, 0.6f },
                          { compressorRatio, 2, 4, 0.6f },
                          { compressorMix, 30, 60, 0.6f },
                          { reverbTail, 0.3f, 1, 0.5f },
                          { reverbMix, 10, 25, 0.5f } });
    // Diffusion of 20 to 50 is low against the gas and plate rows' 80 to 100.
    appendKeywordEntry (table, { "stone", "concrete", "rock", "granite", "marble", "solid" }, 1.7f,
                        { { reverbTail, 1, 3, 1 },
                          { reverbDiffuse, 20, 50, 1 },
                          { reverbMix, 30, 60, 1 },
                          { compressorThreshold, -18, -8, 0.7f },
                          { compressorMix, 40, 70, 0.7f },
                          { saturationDrive, 20, 40, 0.5f },
                          { saturationMix, 20, 40, 0.5f } });
    // The high-pass range of 800 to 3000 is the group's highest. 'paper' is contained in 'papery'.
    appendKeywordEntry (table, { "paper", "cardboard", "thin", "papery", "rustling" }, 1.5f,
                        { { hipassFreq, 800, 3000, 1 },
                          { hipassMix, 50, 90, 1 },
                          { lofiDegrade, 20, 50, 0.7f },
                          { lofiMix, 20, 40, 0.7f },
                          { vinylAge, 40, 70, 0.6f },
                          { vinylMix, 20, 40, 0.6f } });
    // Five keywords repeat the speed group's liquid row; only 'pouring' differs.
    appendKeywordEntry (table, { "liquid", "flowing", "water", "stream", "fluid", "pouring" }, 1.6f,
                        { { phaserDepth, 50, 80, 1 },
                          { phaserRate, 0.2f, 0.8f, 1 },
                          { phaserMix, 40, 70, 1 },
                          { chorusDepth, 30, 60, 0.7f },
                          { chorusMix, 30, 50, 0.7f },
                          { lopassFreq, 2000, 6000, 0.6f },
                          { lopassMix, 20, 50, 0.6f } });
    appendKeywordEntry (table, { "gas", "vapor", "steam", "smoke", "mist", "ethereal" }, 1.5f,
                        { { reverbTail, 5, 12, 1 },
                          { reverbMix, 50, 80, 1 },
                          { reverbDiffuse, 80, 100, 1 },
                          { chorusDepth, 40, 70, 0.7f },
                          { chorusMix, 30, 50, 0.7f },
                          { hipassFreq, 200, 600, 0.5f },
                          { hipassMix, 20, 40, 0.5f } });
    // With eight ranges, this row has the most in the group.
    appendKeywordEntry (table, { "fire", "burning", "flame", "crackling", "blazing", "inferno" }, 2.1f,
                        { { distortionDrive, 50, 85, 1 },
                          { distortionTone, 55, 80, 1 },
                          { distortionMix, 50, 80, 1 },
                          { vinylAge, 60, 100, 0.7f },
                          { vinylMix, 30, 60, 0.7f },
                          { saturationDrive, 30, 60, 0.6f },
                          { saturationWarmth, 60, 90, 0.6f },
                          { saturationMix, 30, 50, 0.6f } });
    // 'air' and 'airy' repeat keywords of the excited and bright rows.
    appendKeywordEntry (table, { "wind", "air", "breeze", "gust", "atmospheric", "airy" }, 1.5f,
                        { { flangerDepth, 50, 80, 1 },
                          { flangerRate, 0.1f, 0.4f, 1 },
                          { flangerMix, 30, 60, 1 },
                          { reverbTail, 3, 8, 0.7f },
                          { reverbMix, 30, 60, 0.7f },
                          { hipassFreq, 300, 1000, 0.5f },
                          { hipassMix, 20, 50, 0.5f } });
    // The tremolo speed of 10 to 20 is above the tremolo row's 3 to 8.
    appendKeywordEntry (table, { "electric", "electrical", "voltage", "current", "spark", "zap" }, 2.0f,
                        { { bitcrusherBit, 3, 7, 1 },
                          { bitcrusherMix, 40, 70, 1 },
                          { distortionDrive, 40, 70, 0.8f },
                          { distortionTone, 60, 90, 0.8f },
                          { distortionMix, 30, 60, 0.8f },
                          { tremoloSpeed, 10, 20, 0.6f },
                          { tremoloMix, 30, 60, 0.6f } });
    appendKeywordEntry (table, { "magnetic", "magnetism", "attraction", "field", "flux" }, 1.6f,
                        { { tapesimWow, 40, 70, 1 },
                          { tapesimFlutter, 30, 60, 1 },
                          { tapesimMix, 40, 70, 1 },
                          { phaserRate, 0.1f, 0.5f, 0.6f },
                          { phaserMix, 20, 50, 0.6f } });
    // 'heavy' repeats the heavy row's keyword.
    appendKeywordEntry (table, { "gravity", "heavy", "weight", "dense", "massive", "pull" }, 2.0f,
                        { { compressorThreshold, -30, -15, 1 },
                          { compressorRatio, 6, 12, 1 },
                          { compressorMix, 60, 90, 1 },
                          { lopassFreq, 300, 1500, 0.8f },
                          { lopassMix, 40, 70, 0.8f },
                          { saturationDrive, 40, 70, 0.7f },
                          { saturationMix, 30, 60, 0.7f } });
    // 'light' is contained in 'light crush' and 'lightning'.
    appendKeywordEntry (table, { "light", "optical", "bright", "illuminated", "radiant", "glowing" }, 1.6f,
                        { { exciterFreq, 7000, 14000, 1 },
                          { exciterAmt, 40, 70, 1 },
                          { exciterMix, 30, 60, 1 },
                          { chorusDepth, 20, 40, 0.7f },
                          { chorusMix, 20, 40, 0.7f },
                          { spreadWidth, 60, 100, 0.6f },
                          { spreadMix, 30, 60, 0.6f } });
    // 'dark' is contained in 'darkness' and repeats the dark row's keyword.
    appendKeywordEntry (table, { "shadow", "dark", "darkness", "obscured", "hidden", "veiled" }, 1.8f,
                        { { lopassFreq, 300, 1500, 1 },
                          { lopassMix, 60, 95, 1 },
                          { reverbTail, 3, 8, 0.7f },
                          { reverbMix, 30, 60, 0.7f },
                          { gateThreshold, -40, -20, 0.5f },
                          { gateMix, 30, 60, 0.5f } });
    // phaserOrder is 3 to 5, the same as in the deep phaser row.
    appendKeywordEntry (table, { "prismatic", "spectrum", "rainbow", "refracted", "dispersed" }, 1.5f,
                        { { phaserDepth, 60, 90, 1 },
                          { phaserOrder, 3, 5, 1 },
                          { phaserMix, 40, 70, 1 },
                          { chorusDepth, 40, 70, 0.7f },
                          { chorusMix, 30, 60, 0.7f },
                          { spreadWidth, 70, 100, 0.6f },
                          { spreadMix, 40, 70, 0.6f } });
}
