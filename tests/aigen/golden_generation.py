#!/usr/bin/env python3
# Expected generations for fixed seeds, worked out here without the plug-in's code, from the
# rules of the description generator:
#   - draws: the 32-bit Mersenne Twister seeded with one value; u = (x >> 8) * 2^-24 in single
#     precision;
#   - normalise: lower case, , . ! ? ; : to spaces, runs of spaces to one, trim;
#   - match: a row counts each of its keywords found in the description once; score =
#     (1 + 0.3 (n - 1)) * (weight added n times), in single precision; highest first, equal
#     scores in table order;
#   - build: one draw per range of the matched rows in visit order, kept when probability >= u;
#     per parameter, in ID order, the mean of the kept mins and maxes (single precision sums),
#     then one draw: value = u (max - min) + min; one line "id=value" with two decimals;
#   - report: the count, " parameters applied:", then "id = value" per line.
# It knows only the rows the table gives in full, so every description below is chosen to
# match nothing else (AiGenGoldenTests checks the matched rows too).
#
# Rerun after changing a rule or a case, and paste the printed cases into AiGenGoldenTests.cpp:
#     python3 tests/aigen/golden_generation.py

import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', float(x)))[0]


class MersenneTwister:
    def __init__(self, seed):
        self.mt = [0] * 624
        self.mt[0] = seed & 0xffffffff
        for i in range(1, 624):
            self.mt[i] = (1812433253 * (self.mt[i - 1] ^ (self.mt[i - 1] >> 30)) + i) & 0xffffffff
        self.index = 624

    def next(self):
        if self.index >= 624:
            for i in range(624):
                y = (self.mt[i] & 0x80000000) | (self.mt[(i + 1) % 624] & 0x7fffffff)
                self.mt[i] = self.mt[(i + 397) % 624] ^ (y >> 1) ^ (0x9908b0df if y & 1 else 0)
            self.index = 0
        y = self.mt[self.index]
        self.index += 1
        y ^= y >> 11
        y ^= (y << 7) & 0x9d2c5680
        y ^= (y << 15) & 0xefc60000
        y ^= y >> 18
        return y

    def unit(self):
        return f32((self.next() >> 8) * 2.0 ** -24)


# (position in the whole table from 1, weight, keywords, ranges as (id, min, max, probability))
ROWS = [
    (1, '2.5', ['instant', 'micro', 'tiny', 'minuscule', 'ultra fast'],
     [('stutterTimeFree', '1', '10', '1'), ('stutterTimeBpm', '0', '2', '1'), ('refreshTimeFree', '5', '25', '1'), ('refreshTimeBpm', '3', '5', '1')]),
    (13, '1.5', ['rhythmic', 'beat', 'synced', 'musical', 'tempo', 'groove', 'metric', 'quantized'],
     [('stutterSync', '1', '1', '1'), ('refreshSync', '1', '1', '1'), ('stutterTimeBpm', '10', '16', '1'), ('refreshTimeBpm', '14', '18', '1')]),
    (14, '1.4', ['triplet', 'triplets', 'swing', 'shuffled', 'jazzy'],
     [('stutterSync', '1', '1', '1'), ('refreshSync', '1', '1', '1'), ('stutterTimeBpm', '0', '0', '0.3'), ('stutterTimeBpm', '3', '3', '0.3'), ('stutterTimeBpm', '6', '6', '0.4'), ('stutterTimeBpm', '9', '9', '1'), ('stutterTimeBpm', '12', '12', '1'), ('stutterTimeBpm', '15', '15', '0.8'), ('stutterTimeBpm', '18', '18', '0.6')]),
    (19, '1.4', ['erratic', 'random', 'chaotic', 'irregular', 'unpredictable', 'wild'],
     [('stutterTimeFree', '10', '500', '1'), ('refreshTimeFree', '25', '1000', '1'), ('stutterTimeBpm', '0', '22', '1'), ('refreshTimeBpm', '3', '22', '1')]),
    (32, '1.3', ['cross rhythm', 'cross-rhythm', 'conflicting', 'opposing'],
     [('stutterSync', '1', '1', '1'), ('refreshSync', '1', '1', '1'), ('stutterTimeBpm', '0', '0', '0.3'), ('stutterTimeBpm', '3', '3', '0.3'), ('stutterTimeBpm', '6', '6', '0.4'), ('refreshTimeBpm', '1', '1', '0.3'), ('refreshTimeBpm', '4', '4', '0.3'), ('refreshTimeBpm', '7', '7', '0.4')]),
    (44, '1.2', ['fibonacci', 'golden ratio', 'mathematical', 'sequence', 'spiral'],
     [('stutterSync', '1', '1', '1'), ('refreshSync', '1', '1', '1'), ('stutterTimeBpm', '1', '1', '0.1'), ('stutterTimeBpm', '4', '4', '0.1'), ('stutterTimeBpm', '7', '7', '0.2'), ('stutterTimeBpm', '10', '10', '0.3'), ('stutterTimeBpm', '13', '13', '0.5'), ('stutterTimeBpm', '16', '16', '0.8')]),
    (54, '0.7', ['geological', 'tectonic', 'mountain', 'erosion', 'continental'],
     [('stutterTimeFree', '8000', '10000', '1'), ('refreshTimeFree', '9000', '10000', '1'), ('stutterTimeBpm', '22', '22', '1'), ('refreshTimeBpm', '22', '22', '1')]),
    (56, '2', ['filter', 'filtered', 'muffled', 'dampened', 'rolled off'],
     [('lopassFreq', '1000', '8000', '1'), ('lopassMix', '30', '80', '1')]),
    (60, '2.2', ['telephone', 'phone', 'radio', 'am radio', 'vintage phone', 'walkie talkie'],
     [('telephonePeak', '60', '100', '1'), ('telephoneMix', '50', '90', '1'), ('lopassFreq', '2000', '4000', '0.7'), ('lopassMix', '30', '60', '0.7')]),
    (62, '2.3', ['heavy', 'brutal', 'crushing', 'aggressive', 'harsh', 'violent'],
     [('distortionDrive', '70', '100', '1'), ('distortionMix', '80', '100', '1'), ('bitcrusherBit', '2', '6', '0.8'), ('bitcrusherMix', '40', '70', '0.8')]),
    (74, '1.8', ['ping pong', 'stereo delay', 'bouncing', 'left right'],
     [('delayTime', '150', '400', '1'), ('delayMix', '50', '80', '1'), ('delayFeedback', '0.3', '0.7', '1'), ('delayPingPong', '1', '1', '1')]),
    (86, '1.7', ['compressed', 'punchy', 'tight', 'controlled', 'squashed'],
     [('compressorThreshold', '-20', '-5', '1'), ('compressorMix', '60', '90', '1'), ('compressorRatio', '4', '10', '1'), ('compressorAttack', '1', '10', '1'), ('compressorRelease', '50', '200', '1')]),
    (91, '1.5', ['wide', 'stereo', 'spacious', 'expanded', 'panoramic'],
     [('spreadWidth', '120', '200', '1'), ('spreadMix', '40', '80', '1')]),
    (96, '1.3', ['de-essed', 'smooth', 'controlled sibilance', 'less harsh'],
     [('deesserFreq', '4000', '8000', '1'), ('deesserThreshold', '-30', '-10', '1'), ('deesserMix', '40', '80', '1')]),
    (100, '1.7', ['crystalline', 'ice', 'frozen', 'glass', 'crystal', 'brittle'],
     [('exciterFreq', '8000', '15000', '1'), ('exciterAmt', '40', '80', '1'), ('exciterMix', '30', '60', '1'), ('reverbTail', '1', '4', '0.7'), ('reverbMix', '20', '50', '0.7'), ('bitcrusherBit', '12', '16', '0.5'), ('bitcrusherMix', '10', '30', '0.5')]),
    (119, '1.2', ['subtle', 'gentle', 'soft', 'light', 'delicate'],
     [('stutterTimeFree', '300', '800', '0.8'), ('mix', '15', '40', '1'), ('lopassFreq', '6000', '15000', '0.6'), ('lopassMix', '10', '30', '0.7')]),
    (122, '0.8', ['minimal', 'sparse', 'quiet', 'whisper', 'barely'],
     [('stutterTimeFree', '500', '2000', '0.6'), ('mix', '5', '25', '1'), ('gateThreshold', '-50', '-20', '0.7'), ('gateMix', '20', '50', '0.7')]),
    (124, '2.1', ['chaotic', 'glitchy', 'random', 'erratic', 'unpredictable'],
     [('stutterTimeFree', '15', '80', '1'), ('bitcrusherBit', '2', '8', '1'), ('bitcrusherMix', '35', '75', '1'), ('lofiDegrade', '40', '85', '1'), ('lofiMix', '30', '65', '1'), ('flangerDepth', '60', '100', '0.9'), ('flangerMix', '40', '70', '0.9')]),
    (128, '2.6', ['nuclear', 'atomic', 'radioactive', 'splitting', 'fission'],
     [('stutterTimeFree', '15', '50', '1'), ('bitcrusherBit', '1', '4', '1'), ('bitcrusherMix', '60', '95', '1'), ('distortionDrive', '90', '100', '1'), ('distortionMix', '75', '100', '1'), ('limiterThreshold', '-5', '0', '1'), ('limiterMix', '90', '100', '1')]),
    (156, '1.2', ['oceanic', 'vast', 'infinite', 'endless', 'horizon'],
     [('stutterTimeFree', '800', '2500', '0.7'), ('reverbTail', '12', '25', '1'), ('reverbMix', '70', '95', '1'), ('spreadWidth', '85', '100', '1'), ('spreadMix', '75', '100', '1'), ('chorusDepth', '40', '75', '0.9'), ('chorusMix', '45', '80', '0.9')]),
    (157, '2.5', ['glitch', 'breakbeat', 'idm', 'drill', 'jungle', 'dnb'],
     [('stutterTimeFree', '31.25', '125', '1'), ('stutterTimeBpm', '6', '10', '1'), ('bitcrusherBit', '4', '8', '1'), ('bitcrusherMix', '40', '70', '1'), ('distortionDrive', '30', '60', '0.8'), ('distortionMix', '35', '55', '0.8')]),
    (159, '2', ['trap', 'hip hop', 'rap', 'bounce', '808', 'trap beat'],
     [('stutterSync', '1', '1', '1'), ('stutterTimeBpm', '12', '16', '1'), ('sidechainVol', '-12', '-6', '1'), ('sidechainMix', '40', '70', '1'), ('distortionDrive', '20', '40', '0.7'), ('distortionMix', '30', '50', '0.7')]),
    (167, '1.9', ['synthwave', 'retrowave', 'vaporwave', 'outrun', 'darksynth', '80s synth'],
     [('stutterTimeFree', '125', '375', '1'), ('chorusDepth', '30', '60', '1'), ('chorusMix', '35', '65', '1'), ('tapesimWow', '20', '50', '1'), ('tapesimMix', '25', '50', '1'), ('saturationDrive', '30', '60', '0.9'), ('saturationMix', '40', '70', '0.9'), ('delayTime', '200', '400', '0.8'), ('delayMix', '25', '50', '0.8')]),
    (168, '2.3', ['hardstyle', 'hardcore', 'gabber', 'frenchcore', 'uptempo'],
     [('stutterSync', '1', '1', '1'), ('stutterTimeBpm', '7', '11', '1'), ('distortionDrive', '80', '100', '1'), ('distortionMix', '85', '100', '1'), ('compressorThreshold', '-15', '-5', '1'), ('compressorMix', '80', '100', '1'), ('limiterThreshold', '-3', '0', '1'), ('limiterMix', '90', '100', '1')]),
    (185, '1.4', ['jazz fusion', 'smooth jazz', 'contemporary jazz', 'jazz funk'],
     [('stutterTimeFree', '200', '600', '0.8'), ('chorusDepth', '30', '60', '1'), ('chorusMix', '25', '50', '1'), ('saturationDrive', '15', '35', '1'), ('saturationMix', '30', '55', '1'), ('reverbTail', '2', '5', '0.8'), ('reverbMix', '20', '45', '0.8')]),
    (201, '1.8', ['vintage', 'retro', 'old', 'analog', 'warm', 'tape', 'vinyl', '80s'],
     [('vinylAge', '40', '80', '1'), ('vinylMix', '30', '60', '1'), ('tapesimWow', '30', '60', '0.8'), ('tapesimMix', '25', '50', '0.8'), ('saturationDrive', '25', '50', '0.7'), ('saturationMix', '35', '55', '0.7')]),
    (202, '2', ['digital', 'cyber', 'robot', 'synthetic', 'electronic', 'artificial'],
     [('bitcrusherBit', '2', '6', '1'), ('bitcrusherMix', '50', '80', '1'), ('distortionDrive', '50', '80', '0.8'), ('distortionMix', '60', '85', '0.8'), ('telephonePeak', '70', '100', '0.7'), ('telephoneMix', '40', '70', '0.7')]),
    (224, '1.2', ['chiffon', 'sheer', 'transparent', 'delicate', 'gossamer', 'ethereal'],
     [('exciterFreq', '10000', '18000', '1'), ('exciterMix', '20', '45', '1'), ('reverbTail', '4', '10', '1'), ('reverbMix', '40', '75', '1'), ('chorusDepth', '15', '35', '0.8'), ('chorusMix', '15', '35', '0.8')]),
    (231, '1.6', ['rubber', 'elastic', 'bouncy', 'latex', 'flexible', 'stretchy'],
     [('flangerDepth', '60', '100', '1'), ('flangerRate', '0.2', '1', '1'), ('flangerMix', '40', '70', '1'), ('compressorThreshold', '-20', '-8', '0.8'), ('compressorMix', '35', '65', '0.8'), ('lopassFreq', '3000', '8000', '0.6'), ('lopassMix', '25', '50', '0.6')]),
    (238, '2.4', ['chainsaw', 'serrated', 'jagged', 'teeth', 'cutting', 'aggressive'],
     [('distortionDrive', '70', '100', '1'), ('distortionMix', '70', '95', '1'), ('bitcrusherBit', '1', '4', '1'), ('bitcrusherMix', '50', '85', '1'), ('exciterFreq', '2000', '6000', '0.9'), ('exciterMix', '40', '75', '0.9')]),
    (276, '2', ['kevlar', 'protective', 'bulletproof', 'aramid', 'fiber', 'defensive'],
     [('compressorThreshold', '-15', '-5', '1'), ('compressorMix', '60', '90', '1'), ('limiterThreshold', '-6', '-2', '1'), ('limiterMix', '50', '80', '1'), ('exciterFreq', '4000', '10000', '0.8'), ('exciterMix', '25', '55', '0.8')]),
]


def normalise(text):
    text = text.lower()
    for mark in ',.!?;:':
        text = text.replace(mark, ' ')
    while '  ' in text:
        text = text.replace('  ', ' ')
    return text.strip(' \t\r\n')


def match(description):
    scored = []
    for position, weight, keywords, ranges in ROWS:
        n = 0
        total = f32(0)
        for keyword in keywords:
            if keyword in description:
                n += 1
                total = f32(total + f32(weight))
        if n:
            factor = f32(1.0 + f32(f32(0.3) * f32(n - 1)))
            scored.append((f32(factor * total), position, ranges))
    scored.sort(key=lambda s: (-s[0], s[1]))
    return scored


def generate(rng, description):
    matched = match(normalise(description))
    kept = {}
    for _, _, ranges in matched:
        for paramID, lo, hi, probability in ranges:
            if f32(probability) >= rng.unit():
                kept.setdefault(paramID, []).append((f32(lo), f32(hi)))
    lines = []
    for paramID in sorted(kept):
        pairs = kept[paramID]
        lo, hi = pairs[0]
        if len(pairs) > 1:
            loSum, hiSum = f32(0), f32(0)
            for a, b in pairs:
                loSum = f32(loSum + a)
                hiSum = f32(hiSum + b)
            lo, hi = f32(loSum / f32(len(pairs))), f32(hiSum / f32(len(pairs)))
        u = rng.unit()
        value = f32(f32(u * f32(hi - lo)) + lo)
        lines.append('%s=%.2f' % (paramID, value))
    return matched, ''.join(line + '\n' for line in lines)


def report(preset):
    lines = [line.split('=', 1) for line in preset.splitlines()]
    if not lines:
        return 'No keywords recognized. Parameters unchanged.'
    return '%d parameters applied:\n' % len(lines) + ''.join(
        '%s = %.2f\n' % (paramID, f32(float(value))) for paramID, value in lines)


# (seed, descriptions generated one after another by one generator)
CASES = [
    (1, ['Tectonic, punchy GLITCH: aggressive kevlar!!']),
    (2024, ['Fibonacci triplet cross-rhythm', 'Fibonacci triplet cross-rhythm']),
    (7, ['telephone fission horizon wide']),
    (99, ['hardstyle jazz fusion, subtle']),
    (5489, ['Chiffon   sheer; bulletproof']),
]

if __name__ == '__main__':
    for seed, descriptions in CASES:
        rng = MersenneTwister(seed)
        for description in descriptions:
            matched, preset = generate(rng, description)
            print('seed %d, %r' % (seed, description))
            print('  matched (position, score): %s' % [(p, s) for s, p, _ in matched])
            print('  preset:\n' + preset, end='')
            print('  report:\n' + report(preset))
