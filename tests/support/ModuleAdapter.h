#pragma once

// The one way tests reach the 24 modules: the class behind a module ID, the setting behind a
// parameter, one processed sample of one channel at given positions through the module's block
// entry, and any module behind one interface for tables over several of them.

#include "engine/StutterEngine.h"
#include "parameters/Parameters.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace moduletest
{
// The class of each module, by its ID.
template <ModuleId id>
struct ModuleClassOf;

#define RIVETFALL_TEST_MODULE_CLASS(member, ModuleClass) \
    template <> \
    struct ModuleClassOf<ModuleId::member> \
    { \
        using type = ModuleClass; \
    };
RIVETFALL_MODULES (RIVETFALL_TEST_MODULE_CLASS)
#undef RIVETFALL_TEST_MODULE_CLASS

// Calls visit with the module's ID as a type (std::integral_constant) so that the visitor can
// name the module's class.
template <typename Visit>
void withModuleType (ModuleId module, Visit&& visit)
{
    switch (module)
    {
#define RIVETFALL_TEST_MODULE_CASE(member, ModuleClass) \
    case ModuleId::member: \
        visit (std::integral_constant<ModuleId, ModuleId::member> {}); \
        return;
        RIVETFALL_MODULES (RIVETFALL_TEST_MODULE_CASE)
#undef RIVETFALL_TEST_MODULE_CASE
    }
}

// The setting a module parameter is stored in (a value, its range twin or a selector), or
// nullptr when the parameter is not one of this module's settings.
template <typename Module>
Setting* settingOf (Module& module, int parameterIndex)
{
    Setting* found = nullptr;

#define RIVETFALL_TEST_GLOBAL(id, name, kind, mn, mx, st, def)
#define RIVETFALL_TEST_FOLLOW(prefix, suffix, name, rule)
#define RIVETFALL_TEST_PAIR(prefix, suffix, member, name, mn, mx, st, def, scale, lo, hi, role) \
    if constexpr (std::is_same_v<Module, typename ModuleClassOf<ModuleId::prefix>::type>) \
    { \
        if (parameterIndex == ParamIndex::prefix##suffix) \
            found = &module.member; \
        if (parameterIndex == ParamIndex::prefix##suffix##Range) \
            found = &module.member##Range; \
    }
#define RIVETFALL_TEST_SELECTOR(prefix, suffix, member, name, mn, mx, def, lo, hi, conversion) \
    if constexpr (std::is_same_v<Module, typename ModuleClassOf<ModuleId::prefix>::type>) \
    { \
        if (parameterIndex == ParamIndex::prefix##suffix) \
            found = &module.member; \
    }
    RIVETFALL_PARAMETERS (RIVETFALL_TEST_GLOBAL, RIVETFALL_TEST_FOLLOW, RIVETFALL_TEST_PAIR, RIVETFALL_TEST_SELECTOR)
#undef RIVETFALL_TEST_GLOBAL
#undef RIVETFALL_TEST_FOLLOW
#undef RIVETFALL_TEST_PAIR
#undef RIVETFALL_TEST_SELECTOR

    return found;
}

// Stores a value through the module's own setter, as the engine's settings transfer does, so
// that whatever the module derives from a setting is derived as well. False when the parameter is
// not one of this module's settings.
template <typename Module>
bool storeThroughSetter (Module& module, int parameterIndex, float value)
{
    auto stored = false;

#define RIVETFALL_TEST_GLOBAL(id, name, kind, mn, mx, st, def)
#define RIVETFALL_TEST_FOLLOW(prefix, suffix, name, rule)
#define RIVETFALL_TEST_PAIR(prefix, suffix, member, name, mn, mx, st, def, scale, lo, hi, role) \
    if constexpr (std::is_same_v<Module, typename ModuleClassOf<ModuleId::prefix>::type>) \
    { \
        if (parameterIndex == ParamIndex::prefix##suffix) \
        { \
            module.set (&Module::member, value); \
            stored = true; \
        } \
        if (parameterIndex == ParamIndex::prefix##suffix##Range) \
        { \
            module.set (&Module::member##Range, value); \
            stored = true; \
        } \
    }
#define RIVETFALL_TEST_SELECTOR(prefix, suffix, member, name, mn, mx, def, lo, hi, conversion) \
    if constexpr (std::is_same_v<Module, typename ModuleClassOf<ModuleId::prefix>::type>) \
    { \
        if (parameterIndex == ParamIndex::prefix##suffix) \
        { \
            module.set (&Module::member, value); \
            stored = true; \
        } \
    }
    RIVETFALL_PARAMETERS (RIVETFALL_TEST_GLOBAL, RIVETFALL_TEST_FOLLOW, RIVETFALL_TEST_PAIR, RIVETFALL_TEST_SELECTOR)
#undef RIVETFALL_TEST_GLOBAL
#undef RIVETFALL_TEST_FOLLOW
#undef RIVETFALL_TEST_PAIR
#undef RIVETFALL_TEST_SELECTOR

    return stored;
}

// Sets a value and its range twin together, so that it does not glide.
template <typename Module>
void setSteady (Module& module, const juce::String& id, float value)
{
    *settingOf (module, parameterIndexOf (id)) = value;
    if (auto* twin = settingOf (module, parameterIndexOf (id + "Range")))
        *twin = value;
}

// One sample of one channel at the given positions, through the module's block entry: a block
// of one sample whose only channel is the channel given. sampleIndex is the sample's place in
// the host's block.
template <typename Module>
float processOne (Module& module, float x, int channel, const PeriodPositions& p, int sampleIndex = 0,
                  bool isPlaying = true)
{
    float* channels[] = { &x };
    const auto frame = Frame::at (p);

    ModuleBlock block;
    block.channels = channels;
    block.numChannels = 1;
    block.numSamples = 1;
    block.frames = &frame;
    block.end = p;
    block.firstChannel = channel;
    block.firstSample = sampleIndex;
    block.isPlaying = isPlaying;
    module.process (block);
    return x;
}

// A whole buffer through a module, every sample at the same positions (a whole-block module
// evaluates its settings there).
// A module that works on whole blocks reads no frame records, so none are made for it (and
// nothing is allocated).
template <typename Module>
void processBlockAt (Module& module, juce::AudioBuffer<float>& buffer, const PeriodPositions& p)
{
    std::vector<Frame> frames;
    if constexpr (! modulesupport::ProcessesWholeBlocks<Module>::value)
        frames.assign ((size_t) buffer.getNumSamples(), Frame::at (p));

    ModuleBlock block;
    block.channels = buffer.getArrayOfWritePointers();
    block.numChannels = buffer.getNumChannels();
    block.numSamples = buffer.getNumSamples();
    block.frames = frames.data();
    block.end = p;
    module.process (block);
}

//==============================================================================
// Any of the 24 modules behind one interface, for tables over several of them.
class AnyModule
{
public:
    virtual ~AnyModule() = default;

    virtual ModuleId id() const noexcept = 0;
    virtual void prepare (const juce::dsp::ProcessSpec& processSpec) = 0;
    virtual void reset() = 0;

    // One sample of one channel of a per-sample module.
    virtual float process (float x, int channel, const PeriodPositions& p, int sampleIndex = 0) = 0;

    // A whole buffer, every sample at the same positions; any module.
    virtual void process (juce::AudioBuffer<float>& buffer, const PeriodPositions& p) = 0;

    // A block as the engine hands it over, with its own frame records.
    virtual void process (const ModuleBlock& block) = 0;

    // A copy carrying the whole processing state, the noise generators included. A module that
    // cannot be copied (the sidechain, which owns its decoders) is made afresh with the same
    // settings and prepared as the original last was: with steady settings its state is the
    // same.
    virtual std::unique_ptr<AnyModule> clone() const = 0;

    // The setting behind one of this module's parameters, by the parameter's ID or by the ID
    // without the module's prefix ("Mix", "MixRange").
    Setting& setting (const juce::String& idOrSuffix)
    {
        auto* found = find (idOrSuffix);
        jassert (found != nullptr);
        return *found;
    }

    // The same, or nullptr when this module has no such setting.
    virtual Setting* find (const juce::String& idOrSuffix) = 0;

    virtual FollowChoice& followMode() = 0;

    // The follow choice through the module's setter, as the engine stores it.
    virtual void setFollowMode (int mode) = 0;

    // A setting through the module's setter, as the engine stores it, by the parameter's ID or
    // its suffix.
    virtual void store (const juce::String& idOrSuffix, float value) = 0;

    // A value and its range value stored together through the setter, so that it does not glide.
    void storeSteady (const juce::String& idOrSuffix, float value)
    {
        store (idOrSuffix, value);
        if (find (idOrSuffix + "Range") != nullptr)
            store (idOrSuffix + "Range", value);
    }

    // The settings every module has.
    Setting& mix() { return setting ("Mix"); }
    Setting& mixRange() { return setting ("MixRange"); }
    Setting& input() { return setting ("Input"); }
    Setting& inputRange() { return setting ("InputRange"); }
    Setting& output() { return setting ("Output"); }
    Setting& outputRange() { return setting ("OutputRange"); }

    bool processesWholeBlocks() const noexcept;
    const char* name() const noexcept { return moduleName (id()); }

    // A value and its range value set together, so that the setting does not glide.
    void setSteady (const juce::String& idOrSuffix, float value)
    {
        setting (idOrSuffix) = value;
        if (auto* twin = find (idOrSuffix + "Range"))
            *twin = value;
    }

    void setGlide (const juce::String& idOrSuffix, float value, float rangeValue)
    {
        setting (idOrSuffix) = value;
        setting (idOrSuffix + "Range") = rangeValue;
    }

    // Channel 0, then channel 1 of one sample frame.
    std::pair<float, float> processFrame (float left, float right, const PeriodPositions& p, int sampleIndex)
    {
        const auto l = process (left, 0, p, sampleIndex);
        const auto r = process (right, 1, p, sampleIndex);
        return { l, r };
    }

protected:
    // The index of a parameter of this module given by its ID or its suffix.
    int parameterIndexFor (const juce::String& idOrSuffix) const
    {
        const auto full = parameterIndexOf (idOrSuffix);
        return full >= 0 ? full : parameterIndexOf (juce::String (name()) + idOrSuffix);
    }
};

template <typename Module>
class TypedModule : public AnyModule
{
public:
    ModuleId id() const noexcept override { return moduleId; }

    void prepare (const juce::dsp::ProcessSpec& processSpec) override
    {
        lastSpec = processSpec;
        module.prepare (processSpec);
    }

    void reset() override { module.reset(); }

    float process (float x, int channel, const PeriodPositions& p, int sampleIndex) override
    {
        return processOne (module, x, channel, p, sampleIndex);
    }

    void process (juce::AudioBuffer<float>& buffer, const PeriodPositions& p) override
    {
        processBlockAt (module, buffer, p);
    }

    void process (const ModuleBlock& block) override { module.process (block); }

    std::unique_ptr<AnyModule> clone() const override
    {
        if constexpr (std::is_copy_constructible_v<Module>)
        {
            return std::make_unique<TypedModule> (*this);
        }
        else
        {
            auto copy = std::make_unique<TypedModule> (moduleId);
            for (int i = 0; i < numParameters; ++i)
                if (auto* from = settingOf (const_cast<Module&> (module), i))
                    *settingOf (copy->module, i) = from->load();
            copy->module.followMode = module.followMode.load();
            if (lastSpec.sampleRate > 0.0)
                copy->prepare (lastSpec);
            return copy;
        }
    }

    Setting* find (const juce::String& idOrSuffix) override
    {
        return settingOf (module, parameterIndexFor (idOrSuffix));
    }

    FollowChoice& followMode() override { return module.followMode; }
    void setFollowMode (int mode) override { module.setFollowMode (mode); }

    void store (const juce::String& idOrSuffix, float value) override
    {
        const auto stored = storeThroughSetter (module, parameterIndexFor (idOrSuffix), value);
        jassert (stored);
        juce::ignoreUnused (stored);
    }

    explicit TypedModule (ModuleId idToUse) : moduleId (idToUse) {}
    TypedModule (const TypedModule&) = default;

    Module module;

private:
    ModuleId moduleId;
    juce::dsp::ProcessSpec lastSpec { 0.0, 0, 0 };
};

// A fresh module of the given ID behind the common interface.
inline std::unique_ptr<AnyModule> makeModule (ModuleId module)
{
    std::unique_ptr<AnyModule> made;
    withModuleType (module,
                    [&made, module] (auto id)
                    {
                        using Module = typename ModuleClassOf<decltype (id)::value>::type;
                        made = std::make_unique<TypedModule<Module>> (module);
                    });
    return made;
}

inline std::unique_ptr<AnyModule> makeModule (const juce::String& name)
{
    for (int m = 0; m < numModules; ++m)
        if (name == moduleName (static_cast<ModuleId> (m)))
            return makeModule (static_cast<ModuleId> (m));
    return {};
}

// The module inside the common interface, as its own class.
template <typename Module>
Module& moduleIn (AnyModule& any)
{
    return dynamic_cast<TypedModule<Module>&> (any).module;
}

inline bool AnyModule::processesWholeBlocks() const noexcept
{
    bool wholeBlocks = false;
    withModuleType (id(),
                    [&wholeBlocks] (auto moduleId)
                    {
                        using Module = typename ModuleClassOf<decltype (moduleId)::value>::type;
                        wholeBlocks = modulesupport::ProcessesWholeBlocks<Module>::value;
                    });
    return wholeBlocks;
}
} // namespace moduletest
