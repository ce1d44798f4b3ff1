/*
 * Checks on an in-process processor that a module switches on only when a parameter of its
 * activity set leaves its default by more than a tolerance. It also checks that the engine's
 * setters clamp, round or derive what they store, and that values pass from the parameter state to
 * the engine. A harness processor prepares a module when it switches on, while a bare processor
 * prepares only at its first prepareToPlay. Several tests detach the processor's parameter
 * listener to move a module off its defaults unseen, and attach it again at the end.
 */
#include "support/AllocationCounter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace testsupport;

namespace
{
// The normalised distance from a parameter's default that the tests treat as the edge of a
// module's activity.
constexpr float tolerance = 0.001f;

// The legal value nearest the default whose normalised distance from the default is at least
// (past) or below (inside) the activity tolerance, moving into the range. Returns false when
// the parameter's steps leave no such value.
bool valueNearDefault (const juce::RangedAudioParameter& p, bool past, float& value)
{
    const auto& range = p.getNormalisableRange();
    const auto defaultValue = range.convertFrom0to1 (p.getDefaultValue());
    // Moving up from a default in the lower half, and down from one in the upper half, keeps the
    // candidates inside the range.
    const auto direction = p.getDefaultValue() < 0.5f ? 1.0f : -1.0f;

    // On a stepped range, whole intervals are walked away from the default. For 0 to 100 in steps
    // of 1 with default 0, one step is 0.01 normalised, so "past" takes 1 and "inside" returns
    // false.
    if (range.interval > 0.0f)
    {
        for (int steps = 1; steps < 100000; ++steps)
        {
            const auto candidate = defaultValue + direction * (float) steps * range.interval;
            const auto distance = std::abs (range.convertTo0to1 (candidate) - p.getDefaultValue());
            if (past && distance >= tolerance * 1.01f)
            {
                value = candidate;
                return true;
            }
            if (! past)
            {
                // Only the first step is tried for "inside": if even it reaches the tolerance
                // (with 1% slack), no legal value lies inside.
                if (distance >= tolerance * 0.99f)
                    return false;
                value = candidate;
                return true;
            }
        }
        return false;
    }

    // On a continuous range, 1.1 or 0.9 times the tolerance puts each value clearly on its side of
    // the edge.
    value = range.convertFrom0to1 (p.getDefaultValue() + direction * (past ? 1.1f : 0.9f) * tolerance);
    return true;
}

std::vector<const ParameterInfo*> moduleParameters (int module)
{
    std::vector<const ParameterInfo*> result;
    // Only continuous parameters are returned; choices and switches take no part in these activity
    // checks.
    for (const auto& info : parameterTable())
        if (info.module == module && info.kind == ParameterKind::continuous)
            result.push_back (&info);
    return result;
}
} // namespace

TEST (ModuleActivation, EveryModuleIsOffAtDefaults)
{
    ProcessorHarness harness;
    for (int m = 0; m < numModules; ++m)
    {
        EXPECT_FALSE (harness.processor->getEngine().isModuleActive ((ModuleId) m)) << moduleName ((ModuleId) m);
        EXPECT_TRUE (harness.processor->getEngine().isModuleAtDefault ((ModuleId) m));
    }
}

TEST (ModuleActivation, ActivitySetMembersSwitchTheirModuleOnPastTheTolerance)
{
    for (int m = 0; m < numModules; ++m)
    {
        for (const auto* info : moduleParameters (m))
        {
            SCOPED_TRACE (info->id);
            // A fresh harness for each parameter, so the preparation count of 1 below comes from
            // this parameter alone.
            ProcessorHarness harness;
            auto& engine = harness.processor->getEngine();
            const auto& p = *harness.processor->apvts.getParameter (info->id);
            const auto module = (ModuleId) m;

            float inside = 0.0f, past = 0.0f;
            ASSERT_TRUE (valueNearDefault (p, true, past));

            // Parameters outside the activity set are pushed to the far end of their range (1 from
            // a low default, 0 from a high one) and must still leave the module off.
            if (! info->inActivitySet)
            {
                // Range twins, selectors and the other controls never switch a module on.
                harness.set (info->id,
                             p.getNormalisableRange().convertFrom0to1 (p.getDefaultValue() < 0.5f ? 1.0f : 0.0f));
                EXPECT_FALSE (engine.isModuleActive (module));
                continue;
            }

            // Runs only where a step inside the tolerance exists; stepped parameters with coarse
            // intervals skip this half.
            if (valueNearDefault (p, false, inside))
            {
                harness.set (info->id, inside);
                EXPECT_FALSE (engine.isModuleActive (module)) << "inside the tolerance at " << inside;
            }

            harness.set (info->id, past);
            EXPECT_TRUE (engine.isModuleActive (module)) << "past the tolerance at " << past;
            // Switching on prepares the module exactly once.
            EXPECT_EQ (engine.getPreparationCount (module), 1);

            // Back at its default the module stays on until the next preparation.
            harness.set (info->id, p.getNormalisableRange().convertFrom0to1 (p.getDefaultValue()));
            EXPECT_TRUE (engine.isModuleActive (module));
            // With every value back at its default, a new preparation switches the module off.
            harness.processor->prepareToPlay (48000.0, 512);
            EXPECT_FALSE (engine.isModuleActive (module));
        }
    }
}

TEST (ModuleActivation, AnyParameterChangeSwitchesOnEveryModuleOffItsDefaults)
{
    ProcessorHarness harness;
    auto& engine = harness.processor->getEngine();

    // A module whose activity set left its defaults without telling the listener (as a
    // restored state's first changes may) is switched on by the next change of anything.
    harness.processor->apvts.removeParameterListener ("reverbMix", harness.processor.get());
    harness.set ("reverbMix", 10.0f);
    EXPECT_FALSE (engine.isModuleActive (ModuleId::reverb));
    harness.set ("pageNum", 3.0f);
    EXPECT_TRUE (engine.isModuleActive (ModuleId::reverb));
    // Reattached, restoring the listener the processor started with.
    harness.processor->apvts.addParameterListener ("reverbMix", harness.processor.get());
}

TEST (ModuleActivation, PreparationSwitchesOnModulesOffTheirDefaults)
{
    ProcessorHarness harness;
    auto& engine = harness.processor->getEngine();
    harness.set ("delayMix", 50.0f);
    // A preparation while delayMix sits at 50 keeps the delay on and prepares it again, with the
    // new rate and block size.
    harness.processor->prepareToPlay (44100.0, 256);
    EXPECT_TRUE (engine.isModuleActive (ModuleId::delay));
    EXPECT_EQ (engine.getPreparationCount (ModuleId::delay), 2); // on activation and again now
}

TEST (ModuleActivation, BeforeTheFirstPreparationTheFlagIsSetWithoutPreparing)
{
    // A bare processor, never prepared: switching on only sets the flag, and the first
    // prepareToPlay does the preparing.
    QNRivetfallAudioProcessor processor;
    auto& engine = processor.getEngine();
    setParameter (processor.apvts, "gateMix", 50.0f);
    EXPECT_TRUE (engine.isModuleActive (ModuleId::gate));
    EXPECT_EQ (engine.getPreparationCount (ModuleId::gate), 0);

    processor.prepareToPlay (48000.0, 512);
    EXPECT_TRUE (engine.isModuleActive (ModuleId::gate));
    EXPECT_EQ (engine.getPreparationCount (ModuleId::gate), 1);

    // Back at 0, the flag stays until the next preparation clears it.
    setParameter (processor.apvts, "gateMix", 0.0f);
    processor.prepareToPlay (48000.0, 512);
    EXPECT_FALSE (engine.isModuleActive (ModuleId::gate));
}

TEST (ModuleActivation, OnlyModuleParametersHaveAnOwner)
{
    ProcessorHarness harness;
    auto& engine = harness.processor->getEngine();
    // The return tells whether the parameter has an owning module; the stutter sync switch, a
    // follow choice and an unknown ID have none.
    EXPECT_FALSE (engine.activateModuleForParameter ("stutterSync"));
    EXPECT_FALSE (engine.activateModuleForParameter ("gateFollow"));
    EXPECT_FALSE (engine.activateModuleForParameter ("noSuchParameter"));
    // The gate's attack range has an owner, yet as a range twin it leaves the gate off.
    EXPECT_TRUE (engine.activateModuleForParameter ("gateAttackRange"));
    EXPECT_FALSE (engine.isModuleActive (ModuleId::gate));
}

TEST (ModuleActivation, TwoThreadsSwitchingOnOneModulePrepareItOnce)
{
    // 200 rounds give the two threads many chances to overlap inside the engine's activation.
    for (int round = 0; round < 200; ++round)
    {
        ProcessorHarness harness;
        auto& engine = harness.processor->getEngine();

        // Off its defaults in the parameter state, not yet switched on.
        harness.processor->apvts.removeParameterListener ("chorusMix", harness.processor.get());
        harness.set ("chorusMix", 50.0f);

        std::atomic<int> ready { 0 };
        auto activate = [&]
        {
            // A spin barrier: each thread waits until both have arrived, so their calls start as
            // close together as possible.
            ++ready;
            while (ready.load() < 2)
            {
            }
            engine.activateModuleForParameter ("chorusMix");
        };

        std::thread a (activate), b (activate);
        a.join();
        b.join();

        ASSERT_TRUE (engine.isModuleActive (ModuleId::chorus));
        // However the threads interleave, the chorus is prepared once, not twice.
        ASSERT_EQ (engine.getPreparationCount (ModuleId::chorus), 1);
        harness.processor->apvts.addParameterListener ("chorusMix", harness.processor.get());
    }
}

//==============================================================================
TEST (EngineSetters, BoundValuesAsTheEngineUsesThem)
{
    QNRivetfallAudioProcessor processor;
    auto& e = processor.getEngine();

    // Each case sets a plain value through the engine and names what the engine's atomic must then
    // hold.
    struct Case
    {
        const char* id;
        float value, stored;
        std::function<float()> read;
    };

    // Values beyond the engine's limits are clamped, as gateThreshold -95 to -80 or sidechainVol
    // -70 to -60.1. Values within them pass, as chorusRate 7 or phaserOrder 5. delayPingPong
    // rounds 0.7 to 1 and its direction 0.5 to 0.
    const Case cases[] = {
        { "gateThreshold", -95.0f, -80.0f, [&] { return e.gate.threshold.load(); } },
        { "gateAttackRange", 20000.0f, 10000.0f, [&] { return e.gate.attackRange.load(); } },
        { "gateRelease", 0.0f, 0.1f, [&] { return e.gate.release.load(); } },
        { "gateInput", -70.0f, -60.0f, [&] { return e.gate.input.load(); } },
        { "sidechainVol", -70.0f, -60.1f, [&] { return e.sidechain.vol.load(); } },
        { "sidechainShape", 9.0f, 6.0f, [&] { return e.sidechain.shape.load(); } },
        { "fadeCurve", -1.0f, 0.0f, [&] { return e.fade.curve.load(); } },
        { "lopassFreq", 25000.0f, 20000.0f, [&] { return e.lopass.freq.load(); } },
        { "hipassQ", 0.01f, 0.1f, [&] { return e.hipass.q.load(); } },
        { "lopassSlope", 7.0f, 4.0f, [&] { return e.lopass.slope.load(); } },
        { "bitcrusherBit", 0.0f, 1.0f, [&] { return e.bitcrusher.bit.load(); } },
        { "vinylInput", 70.0f, 60.0f, [&] { return e.vinyl.input.load(); } },
        { "vinylAge", 150.0f, 100.0f, [&] { return e.vinyl.age.load(); } },
        { "chorusRate", 7.0f, 7.0f, [&] { return e.chorus.rate.load(); } },
        { "flangerRate", 25.0f, 20.0f, [&] { return e.flanger.rate.load(); } },
        { "flangerFeedback", -2.0f, -0.95f, [&] { return e.flanger.feedback.load(); } },
        { "phaserOrder", 0.0f, 1.0f, [&] { return e.phaser.order.load(); } },
        { "phaserOrder", 5.0f, 5.0f, [&] { return e.phaser.order.load(); } },
        { "deesserFreq", 500.0f, 1000.0f, [&] { return e.deesser.freq.load(); } },
        { "delayTime", 5.0f, 10.0f, [&] { return e.delay.time.load(); } },
        { "delayPingPong", 0.7f, 1.0f, [&] { return e.delay.pingPong.load(); } },
        { "delayPingPongDirection", 0.5f, 0.0f, [&] { return e.delay.pingPongDirection.load(); } },
        { "reverbTail", 15.0f, 10.0f, [&] { return e.reverb.tail.load(); } },
        { "reverbTailRange", 20.0f, 10.0f, [&] { return e.reverb.tailRange.load(); } },
        { "reverbPreDelay", 200.0f, 100.0f, [&] { return e.reverb.preDelay.load(); } },
        { "reverbPreDelayRange", 250.0f, 100.0f, [&] { return e.reverb.preDelayRange.load(); } },
        { "compressorRatio", 0.5f, 1.0f, [&] { return e.compressor.ratio.load(); } },
        { "limiterRelease", 500.0f, 100.0f, [&] { return e.limiter.release.load(); } },
        // Stored as they come.
        { "telephonePeak", 150.0f, 150.0f, [&] { return e.telephone.peak.load(); } },
        { "saturationDrive", -20.0f, -20.0f, [&] { return e.saturation.drive.load(); } },
        { "distortionOutput", 40.0f, 40.0f, [&] { return e.distortion.output.load(); } },
        { "exciterFreq", 50.0f, 50.0f, [&] { return e.exciter.freq.load(); } },
        { "lofiDegrade", 300.0f, 300.0f, [&] { return e.lofi.degrade.load(); } },
        { "vinylMix", 300.0f, 300.0f, [&] { return e.vinyl.mix.load(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // parameterIndexOf maps the ID to the engine's index; each case sets its value and reads
        // it back at once.
        e.setParameter (parameterIndexOf (c.id), c.value);
        EXPECT_EQ (c.read(), c.stored);
    }
}

TEST (EngineSetters, NonFiniteValuesAreRefused)
{
    QNRivetfallAudioProcessor processor;
    auto& e = processor.getEngine();
    e.setParameter (ParamIndex::gateMix, 30.0f);

    // NaN and both infinities leave a set value (gateMix 30), an untouched value (telephonePeak at
    // 50) and a choice (gateFollow at 0) as they were.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        e.setParameter (ParamIndex::gateMix, bad);
        e.setParameter (ParamIndex::telephonePeak, bad);
        e.setParameter (ParamIndex::gateFollow, bad);
        EXPECT_EQ (e.gate.mix.load(), 30.0f);
        EXPECT_EQ (e.telephone.peak.load(), 50.0f);
        EXPECT_EQ (e.gate.followMode.load(), 0);
    }
}

TEST (EngineSetters, FollowChoicesStoreTheItemIndex)
{
    QNRivetfallAudioProcessor processor;
    auto& e = processor.getEngine();

    // Item index 1 is "Refresh" for both follow choices.
    e.setParameter (ParamIndex::gateFollow, 1.0f);
    e.setParameter (ParamIndex::reverbFollow, 1.0f);
    EXPECT_EQ (e.gate.followMode.load(), 1);
    EXPECT_EQ (e.reverb.followMode.load(), 1);

    // The gate and telephone take any non-zero value as "Refresh", the others only above 0.5.
    e.setParameter (ParamIndex::telephoneFollow, 0.3f);
    e.setParameter (ParamIndex::delayFollow, 0.3f);
    EXPECT_EQ (e.telephone.followMode.load(), 1);
    EXPECT_EQ (e.delay.followMode.load(), 0);
}

TEST (EngineSetters, CompressorAndReverbSettersDeriveTheirValues)
{
    QNRivetfallAudioProcessor processor;
    auto& e = processor.getEngine();

    // -20 dB gives a linear gain of 10^(-20/20) = 0.1, and a ratio of 8 gives a slope of 1/8 =
    // 0.125.
    e.setParameter (ParamIndex::compressorThreshold, -20.0f);
    e.setParameter (ParamIndex::compressorRatio, 8.0f);
    EXPECT_NEAR (e.compressor.thresholdGain.load(), 0.1f, 1e-7f);
    EXPECT_FLOAT_EQ (e.compressor.slope.load(), 0.125f);

    // The twins store plainly.
    e.setParameter (ParamIndex::compressorThresholdRange, -40.0f);
    EXPECT_NEAR (e.compressor.thresholdGain.load(), 0.1f, 1e-7f);

    // A change within 0.001 is not stored and asks for no rebuild.
    e.reverb.needsUpdate = false;
    e.setParameter (ParamIndex::reverbDiffuse, 70.0005f);
    EXPECT_EQ (e.reverb.diffuse.load(), 70.0f);
    EXPECT_FALSE (e.reverb.needsUpdate.load());
    e.setParameter (ParamIndex::reverbDiffuseRange, 30.0f);
    EXPECT_EQ (e.reverb.diffuseRange.load(), 30.0f);
    EXPECT_TRUE (e.reverb.needsUpdate.load());

    // At 50 % mix the wet level is 0.5/3 and the dry level 0.25; the mix range changes neither
    // level and is stored as given.
    e.setParameter (ParamIndex::reverbMix, 50.0f);
    EXPECT_FLOAT_EQ (e.reverb.getWetLevel(), 0.5f / 3.0f);
    EXPECT_FLOAT_EQ (e.reverb.getDryLevel(), 0.25f);
    e.setParameter (ParamIndex::reverbMixRange, 80.0f);
    EXPECT_FLOAT_EQ (e.reverb.getDryLevel(), 0.25f);
    EXPECT_EQ (e.reverb.mixRange.load(), 80.0f);
}

//==============================================================================
TEST (ParameterTransfer, AChangeOnAnotherThreadReachesTheEngine)
{
    ProcessorHarness harness;
    // The change is made and completed on a worker thread, and joining it before the read makes
    // the engine's value visible here.
    std::thread worker ([&] { harness.set ("delayTime", 1234.0f); });
    worker.join();
    EXPECT_EQ (harness.processor->getEngine().delay.time.load(), 1234.0f);
}

TEST (ParameterTransfer, GainsAndMixReachTheProcessorUnchanged)
{
    ProcessorHarness harness;
    harness.set ("mix", 37.5f);
    harness.set ("input", -12.25f);
    harness.set ("output", 7.5f);
    // Exact equality: the plain values reach the processor with no rounding.
    EXPECT_EQ (harness.processor->getMixPercent(), 37.5f);
    EXPECT_EQ (harness.processor->getInputGainDb(), -12.25f);
    EXPECT_EQ (harness.processor->getOutputGainDb(), 7.5f);
}

TEST (ParameterTransfer, NonFiniteParameterValuesNeverReachTheAudioPath)
{
    ProcessorHarness harness;
    harness.set ("mix", 37.5f);
    harness.set ("gateMix", 20.0f);

    // The framework lets a NaN through its ranges: a broken host could deliver one.
    for (const auto* id : { "mix", "input", "output", "gateMix" })
        harness.processor->apvts.getParameter (id)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    // The mix keeps 37.5, the gate's mix keeps 20, and input and output, never set, keep 0 dB; a
    // processed block must then stay finite.
    EXPECT_EQ (harness.processor->getMixPercent(), 37.5f);
    EXPECT_EQ (harness.processor->getInputGainDb(), 0.0f);
    EXPECT_EQ (harness.processor->getOutputGainDb(), 0.0f);
    EXPECT_EQ (harness.processor->getEngine().gate.mix.load(), 20.0f);

    auto block = noise (2, 512);
    harness.process (block);
    EXPECT_TRUE (allFinite (block));
}

TEST (ParameterTransfer, EveryChangeReappliesAllValues)
{
    ProcessorHarness harness;
    auto& e = harness.processor->getEngine();
    e.gate.mix = 33.0f;         // not what the parameter holds
    harness.set ("pageNum", 4); // the page alone is not passed on, but triggers a full pass
    // The full pass copies the parameter's 0 back over the engine's 33.
    EXPECT_EQ (e.gate.mix.load(), 0.0f);
}

TEST (ParameterTransfer, TimingParametersAreReadByTheEngineNotCopied)
{
    ProcessorHarness harness (44100.0, 512);
    // One silent block is processed first, so the changes below come after a cycle has begun.
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    harness.process (block);

    // Taken at the next cycle start, straight from the parameter state.
    harness.set ("stutterSync", 0.0f);
    harness.set ("stutterTimeFree", 100.0f);
    // The length in effect before the change remains until a cycle starts. The preparation starts
    // one, giving 100 ms at 44100 Hz = 4410 samples.
    EXPECT_EQ (harness.processor->getEngine().getStutterLength(), 16537);
    harness.processor->prepareToPlay (44100.0, 512);
    EXPECT_EQ (harness.processor->getEngine().getStutterLength(), 4410);
}

TEST (ModuleActivation, AModuleThatCannotBePreparedStaysOff)
{
    // Every module's memory is made when the host prepares, so that switching a module on never
    // allocates. A module whose memory cannot be had then stays off, and neither the preparation
    // nor a parameter change that would switch it on sees an exception. Requests of 1.2 to 2 MB
    // fail here: at 96 kHz only the delay's two 4-second lines are of that size.
    ProcessorHarness harness (48000.0, 512);
    auto& engine = harness.processor->getEngine();

    auto* delayMix = harness.processor->apvts.getParameter ("delayMix");
    const auto half = delayMix->convertTo0to1 (50.0f);
    bool activatedWithoutMemory = true, preparedWithoutMemory = true;

    {
        // Allocations of 1.2 to 2 MB fail only inside this scope; with four-byte samples, a
        // 4-second line at 96 kHz needs 1 536 000 bytes.
        ScopedAllocationFailure noMemoryForTheLines (1'200'000, 2'000'000);
        harness.processor->prepareToPlay (96000.0, 512);
    }

    // This runs outside the failing scope, but switching on allocates nothing, so the delay whose
    // preparation failed stays off.
    delayMix->setValueNotifyingHost (half);
    activatedWithoutMemory = engine.isModuleActive (ModuleId::delay);

    {
        // A second failing preparation, with delayMix now off its default, must also leave the
        // delay off rather than throw.
        ScopedAllocationFailure noMemoryForTheLines (1'200'000, 2'000'000);
        harness.processor->prepareToPlay (96000.0, 512);
        preparedWithoutMemory = engine.isModuleActive (ModuleId::delay);
    }

    EXPECT_FALSE (activatedWithoutMemory);
    EXPECT_FALSE (preparedWithoutMemory);

    // With memory again, the next preparation switches it on.
    harness.processor->prepareToPlay (96000.0, 512);
    EXPECT_TRUE (engine.isModuleActive (ModuleId::delay));
}
