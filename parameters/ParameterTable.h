/*
 * Everything here is X-macro lists. A consumer defines one macro per row kind and passes them to
 * RIVETFALL_PARAMETERS, or one macro to RIVETFALL_MODULES, and gets one expansion per row in the
 * order written. The rows pass words such as continuous, logarithmic, aboveHalf or bounded through
 * unchanged, and some rows name `unbounded`, so each file that expands the table needs whatever
 * those words stand for in scope. Row order carries meaning. The module blocks must follow the
 * order of RIVETFALL_MODULES, which a compile-time check where the table is defined enforces, and
 * each pair's twin comes directly after its control. The helpers at the end build string IDs from
 * a module prefix and a suffix.
 */
#pragma once

// The plug-in's 277 parameters in host order, declared once. Every list that depends on them
// (the IDs and names, the parameter layout, the listener registration, the engine's setters
// and bounds, the module activity sets) is expanded from this table.
//
// GLOBAL   (id, "Name", kind, min, max, step, default)
// FOLLOW   (module, Suffix, "Name", rule)
//            the module's follow choice, items "Stutter" (0) and "Refresh" (1); no range twin.
//            rule: how the engine reads the raw value: anyNonZero or aboveHalf.
// PAIR     (module, Suffix, member, "Name", min, max, step, default, scale,
//           engineLow, engineHigh, role)
//            a module control and its range twin (ID + "Range", name + " Range"), which
//            follows it directly with the same range and default.
//            scale: linear, or logarithmic (continuous, no step).
//            engineLow/High: the bounds the engine applies; unbounded: stored as it comes.
//            role: activity when the control belongs to the module's activity set, else plain.
//            What a module derives from a stored value is the module's own business.
// SELECTOR (module, Suffix, member, "Name", min, max, default, engineLow, engineHigh, conversion)
//            a float parameter with step 1 and no range twin.
//            conversion: bounded (stored within the bounds) or boolean (stored as value > 0.5).
//
// `module` is the parameter ID prefix and the engine's member name for the module; `member`
// is the name of the setting inside the module class.

#define RIVETFALL_PARAMETERS(GLOBAL, FOLLOW, PAIR, SELECTOR) \
    GLOBAL (pageNum, "Page Num", integer, 1, 8, 1, 1) \
    GLOBAL (input, "Input", continuous, -24, 24, 0.01f, 0) \
    GLOBAL (mix, "Mix", continuous, 0, 100, 0.01f, 100) \
    GLOBAL (output, "Output", continuous, -24, 24, 0.01f, 0) \
    GLOBAL (stutterSync, "Stutter Sync", toggle, 0, 1, 1, 1) \
    GLOBAL (stutterTimeFree, "Stutter Time Free", continuous, 5, 10000, 1, 375) \
    GLOBAL (stutterTimeBpm, "Stutter Time BPM", continuous, 0, 22, 1, 14) \
    GLOBAL (refreshSync, "Refresh Sync", toggle, 0, 1, 1, 1) \
    GLOBAL (refreshTimeFree, "Refresh Time Free", continuous, 5, 10000, 1, 500) \
    GLOBAL (refreshTimeBpm, "Refresh Time BPM", continuous, 0, 22, 1, 16) \
\
    FOLLOW (gate, Follow, "Gate Follow", anyNonZero) \
    PAIR (gate, Threshold, threshold, "Gate Threshold", -60, 0, 0.01f, -30, linear, -80, 0, activity) \
    PAIR (gate, Mix, mix, "Gate Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (gate, Attack, attack, "Gate Attack", 1, 100, 0.1f, 1, linear, 0.1f, 10000, activity) \
    PAIR (gate, Release, release, "Gate Release", 10, 500, 1, 50, linear, 0.1f, 10000, activity) \
    PAIR (gate, Input, input, "Gate Input", -24, 24, 0.01f, 0, linear, -60, 24, activity) \
    PAIR (gate, Output, output, "Gate Output", -24, 24, 0.01f, 0, linear, -60, 24, activity) \
\
    FOLLOW (sidechain, Follow, "Sidechain Follow", aboveHalf) \
    PAIR (sidechain, Vol, vol, "Sidechain Volume", -60.1f, 0, 0.01f, 0, linear, -60.1f, 0, activity) \
    PAIR (sidechain, Mix, mix, "Sidechain Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    SELECTOR (sidechain, Shape, shape, "Sidechain Shape", 0, 6, 0, 0, 6, bounded) \
    PAIR (sidechain, Input, input, "Sidechain Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (sidechain, Output, output, "Sidechain Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (fade, Follow, "Fade Follow", aboveHalf) \
    PAIR (fade, Vol, vol, "Fade Volume", -60.1f, 0, 0.01f, 0, linear, -60.1f, 0, activity) \
    PAIR (fade, Mix, mix, "Fade Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    SELECTOR (fade, Curve, curve, "Fade Curve", 0, 2, 2, 0, 2, bounded) \
    PAIR (fade, Input, input, "Fade Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (fade, Output, output, "Fade Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (lopass, Follow, "Lopass Follow", aboveHalf) \
    PAIR (lopass, Freq, freq, "Lopass Frequency", 20, 18000, 0, 8000, logarithmic, 20, 20000, activity) \
    PAIR (lopass, Mix, mix, "Lopass Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (lopass, Q, q, "Lopass Q", 0.1f, 18, 0.01f, 0.707f, linear, 0.1f, 18, activity) \
    SELECTOR (lopass, Slope, slope, "Lopass Slope", 0, 4, 0, 0, 4, bounded) \
    PAIR (lopass, Input, input, "Lopass Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (lopass, Output, output, "Lopass Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (hipass, Follow, "Hipass Follow", aboveHalf) \
    PAIR (hipass, Freq, freq, "Hipass Frequency", 20, 18000, 0, 80, logarithmic, 20, 20000, activity) \
    PAIR (hipass, Mix, mix, "Hipass Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (hipass, Q, q, "Hipass Q", 0.1f, 18, 0.01f, 0.707f, linear, 0.1f, 18, activity) \
    SELECTOR (hipass, Slope, slope, "Hipass Slope", 0, 4, 0, 0, 4, bounded) \
    PAIR (hipass, Input, input, "Hipass Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (hipass, Output, output, "Hipass Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (telephone, Follow, "Telephone Follow", anyNonZero) \
    PAIR (telephone, Peak, peak, "Telephone Peak", 0, 100, 0.01f, 50, linear, -unbounded, unbounded, activity) \
    PAIR (telephone, Mix, mix, "Telephone Mix", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (telephone, Input, input, "Telephone Input", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (telephone, Output, output, "Telephone Output", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
\
    FOLLOW (saturation, Follow, "Saturation Follow", aboveHalf) \
    PAIR (saturation, Drive, drive, "Saturation Drive", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (saturation, Warmth, warmth, "Saturation Warmth", 0, 100, 0.01f, 50, linear, -unbounded, unbounded, plain) \
    PAIR (saturation, Mix, mix, "Saturation Mix", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (saturation, Input, input, "Saturation Input", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (saturation, Output, output, "Saturation Output", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
\
    FOLLOW (distortion, Follow, "Distortion Follow", aboveHalf) \
    PAIR (distortion, Drive, drive, "Distortion Drive", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (distortion, Tone, tone, "Distortion Tone", 0, 100, 0.01f, 50, linear, -unbounded, unbounded, plain) \
    PAIR (distortion, Mix, mix, "Distortion Mix", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (distortion, Input, input, "Distortion Input", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (distortion, Output, output, "Distortion Output", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
\
    FOLLOW (exciter, Follow, "Exciter Follow", aboveHalf) \
    PAIR (exciter, Freq, freq, "Exciter Frequency", 1000, 20000, 0, 5000, logarithmic, -unbounded, unbounded, \
          activity) \
    PAIR (exciter, Mix, mix, "Exciter Mix", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (exciter, Amt, amt, "Exciter Amount", 0, 100, 0.01f, 50, linear, -unbounded, unbounded, plain) \
    PAIR (exciter, Input, input, "Exciter Input", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (exciter, Output, output, "Exciter Output", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
\
    FOLLOW (bitcrusher, Follow, "Bitcrusher Follow", aboveHalf) \
    PAIR (bitcrusher, Bit, bit, "Bitcrusher Bit", 1, 16, 1, 16, linear, 1, 16, activity) \
    PAIR (bitcrusher, Mix, mix, "Bitcrusher Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (bitcrusher, Input, input, "Bitcrusher Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (bitcrusher, Output, output, "Bitcrusher Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (lofi, Follow, "Lofi Follow", aboveHalf) \
    PAIR (lofi, Degrade, degrade, "Lofi Degrade", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (lofi, Mix, mix, "Lofi Mix", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (lofi, Input, input, "Lofi Input", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (lofi, Output, output, "Lofi Output", -24, 24, 0.01f, 0, linear, -unbounded, unbounded, activity) \
\
    FOLLOW (vinyl, Follow, "Vinyl Follow", aboveHalf) \
    PAIR (vinyl, Age, age, "Vinyl Age", 0, 100, 0.01f, 50, linear, 0, 100, activity) \
    PAIR (vinyl, Mix, mix, "Vinyl Mix", 0, 100, 0.01f, 0, linear, -unbounded, unbounded, activity) \
    PAIR (vinyl, Input, input, "Vinyl Input", -24, 24, 0.01f, 0, linear, -60, 60, activity) \
    PAIR (vinyl, Output, output, "Vinyl Output", -24, 24, 0.01f, 0, linear, -60, 60, activity) \
\
    FOLLOW (vibrato, Follow, "Vibrato Follow", aboveHalf) \
    PAIR (vibrato, Rate, rate, "Vibrato Rate", 0.1f, 10, 0.01f, 1, linear, 0.1f, 10, activity) \
    PAIR (vibrato, Mix, mix, "Vibrato Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (vibrato, Depth, depth, "Vibrato Depth", 0, 100, 0.01f, 50, linear, 0, 100, plain) \
    PAIR (vibrato, Input, input, "Vibrato Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (vibrato, Output, output, "Vibrato Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (tremolo, Follow, "Tremolo Follow", aboveHalf) \
    PAIR (tremolo, Speed, speed, "Tremolo Speed", 0.1f, 20, 0.01f, 4, linear, 0.1f, 20, activity) \
    PAIR (tremolo, Mix, mix, "Tremolo Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (tremolo, Depth, depth, "Tremolo Depth", 0, 100, 0.01f, 50, linear, 0, 100, plain) \
    PAIR (tremolo, Input, input, "Tremolo Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (tremolo, Output, output, "Tremolo Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (tapesim, Follow, "Tapesim Follow", aboveHalf) \
    PAIR (tapesim, Wow, wow, "Tapesim Wow", 0, 100, 0.01f, 25, linear, 0, 100, activity) \
    PAIR (tapesim, Mix, mix, "Tapesim Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (tapesim, Flutter, flutter, "Tapesim Flutter", 0, 100, 0.01f, 25, linear, 0, 100, plain) \
    PAIR (tapesim, Input, input, "Tapesim Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (tapesim, Output, output, "Tapesim Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (chorus, Follow, "Chorus Follow", aboveHalf) \
    PAIR (chorus, Depth, depth, "Chorus Depth", 0, 100, 0.01f, 30, linear, 0, 100, activity) \
    PAIR (chorus, Mix, mix, "Chorus Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (chorus, Rate, rate, "Chorus Rate", 0.1f, 5, 0.01f, 0.6f, linear, 0.1f, 10, plain) \
    PAIR (chorus, Input, input, "Chorus Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (chorus, Output, output, "Chorus Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (flanger, Follow, "Flanger Follow", aboveHalf) \
    PAIR (flanger, Depth, depth, "Flanger Depth", 0, 100, 0.01f, 25, linear, 0, 100, activity) \
    PAIR (flanger, Mix, mix, "Flanger Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (flanger, Rate, rate, "Flanger Rate", 0.1f, 10, 0.01f, 1, linear, 0.1f, 20, plain) \
    PAIR (flanger, Feedback, feedback, "Flanger Feedback", -0.95f, 0.95f, 0.01f, 0, linear, -0.95f, 0.95f, plain) \
    PAIR (flanger, Input, input, "Flanger Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (flanger, Output, output, "Flanger Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (phaser, Follow, "Phaser Follow", aboveHalf) \
    PAIR (phaser, Depth, depth, "Phaser Depth", 0, 100, 0.01f, 25, linear, 0, 100, activity) \
    PAIR (phaser, Mix, mix, "Phaser Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (phaser, Rate, rate, "Phaser Rate", 0.1f, 10, 0.01f, 1, linear, 0.1f, 10, plain) \
    SELECTOR (phaser, Order, order, "Phaser Order", 0, 5, 2, 1, 6, bounded) \
    PAIR (phaser, Input, input, "Phaser Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (phaser, Output, output, "Phaser Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (deesser, Follow, "Deesser Follow", aboveHalf) \
    PAIR (deesser, Freq, freq, "Deesser Frequency", 1000, 10000, 0, 5000, logarithmic, 1000, 10000, activity) \
    PAIR (deesser, Mix, mix, "Deesser Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (deesser, Threshold, threshold, "Deesser Threshold", -50, 0, 0.01f, -20, linear, -50, 0, plain) \
    PAIR (deesser, Input, input, "Deesser Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (deesser, Output, output, "Deesser Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (delay, Follow, "Delay Follow", aboveHalf) \
    PAIR (delay, Time, time, "Delay Time", 10, 2000, 1, 250, linear, 10, 2000, activity) \
    PAIR (delay, Mix, mix, "Delay Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (delay, Feedback, feedback, "Delay Feedback", 0, 0.95f, 0.01f, 0.3f, linear, 0, 0.95f, plain) \
    SELECTOR (delay, PingPong, pingPong, "Delay Ping Pong", 0, 1, 0, 0, 1, boolean) \
    SELECTOR (delay, PingPongDirection, pingPongDirection, "Delay Ping Pong Direction", 0, 1, 0, 0, 1, boolean) \
    PAIR (delay, Input, input, "Delay Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (delay, Output, output, "Delay Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (reverb, Follow, "Reverb Follow", aboveHalf) \
    PAIR (reverb, Tail, tail, "Reverb Tail", 0.1f, 20, 0.01f, 2, linear, 0.1f, 10, activity) \
    PAIR (reverb, Mix, mix, "Reverb Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (reverb, PreDelay, preDelay, "Reverb Pre-Delay", 0, 250, 1, 0, linear, 0, 100, plain) \
    PAIR (reverb, Diffuse, diffuse, "Reverb Diffuse", 0, 100, 0.01f, 70, linear, 0, 100, plain) \
    PAIR (reverb, Input, input, "Reverb Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (reverb, Output, output, "Reverb Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (spread, Follow, "Spread Follow", aboveHalf) \
    PAIR (spread, Width, width, "Spread Width", 0, 100, 0.01f, 100, linear, 0, 100, activity) \
    PAIR (spread, Mix, mix, "Spread Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (spread, Input, input, "Spread Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (spread, Output, output, "Spread Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (compressor, Follow, "Compressor Follow", aboveHalf) \
    PAIR (compressor, Threshold, threshold, "Compressor Threshold", -60, 0, 0.01f, -12, linear, -60, 0, activity) \
    PAIR (compressor, Mix, mix, "Compressor Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (compressor, Ratio, ratio, "Compressor Ratio", 1, 20, 0.1f, 4, linear, 1, 20, plain) \
    PAIR (compressor, Attack, attack, "Compressor Attack", 0.1f, 100, 0.1f, 1, linear, 0.1f, 100, plain) \
    PAIR (compressor, Release, release, "Compressor Release", 1, 1000, 1, 100, linear, 1, 1000, plain) \
    PAIR (compressor, Input, input, "Compressor Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (compressor, Output, output, "Compressor Output", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
\
    FOLLOW (limiter, Follow, "Limiter Follow", aboveHalf) \
    PAIR (limiter, Threshold, threshold, "Limiter Threshold", -24, 0, 0.01f, -3, linear, -24, 0, activity) \
    PAIR (limiter, Mix, mix, "Limiter Mix", 0, 100, 0.01f, 0, linear, 0, 100, activity) \
    PAIR (limiter, Release, release, "Limiter Release", 1, 100, 1, 10, linear, 1, 100, plain) \
    PAIR (limiter, Input, input, "Limiter Input", -24, 24, 0.01f, 0, linear, -24, 24, activity) \
    PAIR (limiter, Output, output, "Limiter Output", -24, 24, 0.01f, 0, linear, -24, 24, activity)

// The 24 modules in chain order: engine member (and parameter prefix), class.
#define RIVETFALL_MODULES(MODULE) \
    MODULE (gate, GateModule) \
    MODULE (sidechain, SidechainModule) \
    MODULE (fade, FadeModule) \
    MODULE (lopass, LoPassModule) \
    MODULE (hipass, HiPassModule) \
    MODULE (telephone, PhoneModule) \
    MODULE (saturation, SaturateModule) \
    MODULE (distortion, DistortModule) \
    MODULE (exciter, ExciteModule) \
    MODULE (bitcrusher, BitcrushModule) \
    MODULE (lofi, LofiModule) \
    MODULE (vinyl, VinylModule) \
    MODULE (vibrato, VibratoModule) \
    MODULE (tremolo, TremoloModule) \
    MODULE (tapesim, TapeSimModule) \
    MODULE (chorus, ChorusModule) \
    MODULE (flanger, FlangerModule) \
    MODULE (phaser, PhaserModule) \
    MODULE (deesser, DeEssModule) \
    MODULE (delay, DelayModule) \
    MODULE (reverb, ReverbModule) \
    MODULE (spread, SpreadModule) \
    MODULE (compressor, CompModule) \
    MODULE (limiter, LimiterModule)

// Turns its argument into a string literal. It is a separate step because # applies only to a
// macro parameter and cannot take the result of a paste in the same macro. So the callers first
// join prefix and suffix into one token with ## and then hand that token here.
#define RIVETFALL_STRINGIFY_(x) #x
// Builds a control's ID. For example, (gate, Threshold) pastes the token gateThreshold and yields
// "gateThreshold". The prefix is written in lower case and the suffix brings the capital, so IDs
// come out in camel case exactly as the table spells them. The pasted result must form a single
// valid token or the expansion fails to compile.
#define RIVETFALL_ID_STRING(prefix, suffix) RIVETFALL_STRINGIFY_ (prefix##suffix)
// Adds Range as a third pasted piece. For example, (gate, Threshold) yields "gateThresholdRange",
// which follows the table's "ID + Range" rule for twins.
#define RIVETFALL_TWIN_ID_STRING(prefix, suffix) RIVETFALL_STRINGIFY_ (prefix##suffix##Range)
