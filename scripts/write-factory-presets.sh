#!/usr/bin/env bash
# Writes the three factory presets, resources/presets/factory-preset-{1,2,3}.rf2p, through the
# preset manager (build/tools/rivetfall_preset), so each is exactly what a save of its settings
# writes. Every parameter not named here keeps its default. The build embeds the files; after
# changing a sound here, run this and rebuild.
#
#   bash scripts/write-factory-presets.sh [FOLDER]    # default: resources/presets
#
# RIVETFALL_BUILD names the build folder holding the tool (default: build).
#
# A setting with a range end is written with both: `hold ID VALUE` keeps the range end at the
# value (no glide), `glide ID FROM TO` sweeps from FROM towards TO over the slice or the refresh
# cycle (whichever the module's follow choice picks). `put ID VALUE` is for settings without a
# range end (timing, switches, follow choices, selectors, the page).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
tool="${RIVETFALL_BUILD:-$root/build}/tools/rivetfall_preset"
folder="${1:-$root/resources/presets}"

args=()
put() { args+=(--set "$1=$2"); }
hold() { args+=(--set "$1=$2" --set "$1Range=$2"); }
glide() { args+=(--set "$1=$2" --set "$1Range=$3"); }
write() {
    "$tool" --out "$folder/$1" "${args[@]}"
    args=()
}

mkdir -p "$folder"

# 1: a tight tempo-synced stutter groove. A sixteenth is caught and played three times in every
# dotted eighth, so the caught hits fall on shifting sixteenths of the bar (three against four).
# Each repeat decays quickly and the gate closes behind it; the repeats darken over each cycle,
# and a compressor gives them punch.
put pageNum 1
put stutterSync on
put stutterTimeBpm 10 # 1/16
put refreshSync on
put refreshTimeBpm 14 # 1/8 D
put gateFollow Stutter # over the refresh cycle: the gate tightens towards its end
glide gateThreshold -42 -26
hold gateMix 100
hold gateAttack 1
hold gateRelease 40
put fadeFollow Stutter # over each slice: every repeat decays
glide fadeVol 0 -24
hold fadeMix 100
put fadeCurve 1 # "Quadratic": slow at first, then quicker
put lopassFollow Refresh # over the refresh cycle: the repeats darken
glide lopassFreq 14000 2800
hold lopassMix 100
hold lopassQ 1.2
put compressorFollow Stutter
hold compressorThreshold -20
hold compressorMix 100
hold compressorRatio 3
hold compressorAttack 4
hold compressorRelease 80
hold compressorOutput 1.5
write factory-preset-1.rf2p

# 2: a worn lo-fi and tape repeat. A dotted quarter is caught and played again twice in every
# bar (three, three and two eighths), dulled at the top, through fewer bits and a lower sample
# rate that wear further over every bar, record crackle, a slow pitch drift and saturating tape
# with its wobble and hiss, and a tape echo whose time bends a little over the bar.
put pageNum 4
put stutterSync on
put stutterTimeBpm 17 # 1/4 D
put refreshSync on
put refreshTimeBpm 21 # 1 bar
put lopassFollow Refresh
hold lopassFreq 6000
hold lopassMix 100
hold lopassQ 0.8
put bitcrusherFollow Refresh # over the bar: the bits run out
glide bitcrusherBit 8 4
hold bitcrusherMix 60
put lofiFollow Refresh # over the bar: the rate falls
glide lofiDegrade 40 85
hold lofiMix 80
put vinylFollow Refresh
hold vinylAge 30
hold vinylMix 100
put vibratoFollow Stutter
hold vibratoRate 0.45
hold vibratoDepth 7
hold vibratoMix 100
put tapesimFollow Stutter
hold tapesimWow 60
hold tapesimFlutter 40
hold tapesimMix 100
hold tapesimOutput -4
put delayFollow Stutter # over the bar: the echo's time drifts
glide delayTime 375 390
hold delayMix 35
hold delayFeedback 0.45
write factory-preset-2.rf2p

# 3: a wide, spacious delay-and-reverb wash. Half a bar is caught and played four times over
# two bars, chorused, sent through ping-pong echoes and a long, bright reverb that swells over
# the two bars, spread wide and held together by a slow compressor.
put pageNum 7
put stutterSync on
put stutterTimeBpm 19 # 1/2
put refreshSync on
put refreshTimeBpm 22 # 2 bars
put chorusFollow Stutter
hold chorusDepth 40
hold chorusMix 25
hold chorusRate 0.3
put delayFollow Refresh
hold delayTime 375
hold delayMix 45
hold delayFeedback 0.55
put delayPingPong 1
put reverbFollow Stutter # over the two bars: the reverb swells
hold reverbTail 6
glide reverbMix 40 85
hold reverbPreDelay 20
hold reverbDiffuse 85
hold reverbOutput 2
put spreadFollow Stutter
hold spreadWidth 100
hold spreadMix 35
put compressorFollow Stutter
hold compressorThreshold -20
hold compressorMix 100
hold compressorRatio 3
hold compressorAttack 2
hold compressorRelease 200
hold compressorOutput 3
write factory-preset-3.rf2p
