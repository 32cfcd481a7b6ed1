#include "ParameterCatalog.h"

#include <pluginterfaces/vst2.x/aeffect.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int globalCount = 24;
constexpr int layerSize = 300;
constexpr int sectionSize = 25;

constexpr const char* globalNames[globalCount] {
    "Master Volume", "Master Tune", "Transpose", "Polyphony", "Glide Time", "Glide Mode",
    "Bend Up", "Bend Down", "Velocity Curve", "Layer Mix", "Layer Split", "Split Point",
    "FX Send A", "FX Send B", "Reverb Size", "Reverb Mix", "Delay Time", "Delay Feedback",
    "Delay Mix", "Chorus Rate", "Chorus Depth", "Macro 1", "Macro 2", "Macro 3",
};

constexpr const char* sectionNames[layerSize / sectionSize] {
    "Osc A", "Osc B", "Osc C", "Noise", "Filter", "Amp Env",
    "Filt Env", "Mod Env", "LFO 1", "LFO 2", "Matrix", "FX",
};

// Plain layout: parameter i is "<kind name> <i / 10 + 1>".
constexpr int plainKinds = 10;
constexpr const char* plainNames[plainKinds] {
    "Volume", "Cutoff", "Resonance", "Attack", "Release", "Switch", "Wave", "Drive", "Pan", "Tune",
};

constexpr const char* waveNames[] { "Sine", "Saw", "Square", "Noise" };

void copyBounded (char* dest, const char* text, size_t bytes)
{
    std::snprintf (dest, bytes, "%s", text);
}
} // namespace

ParameterCatalog::ParameterCatalog (const EngineConfig& config)
    : layout (config.parameterLayout), count (config.numParams)
{
}

void ParameterCatalog::name (int index, char* dest) const
{
    if (index < 0 || index >= count)
    {
        dest[0] = 0;
        return;
    }

    if (layout == ParameterLayout::globalsAndLayers)
    {
        if (index < globalCount)
        {
            copyBounded (dest, globalNames[index], nameBytes);
            return;
        }

        const int inLayer = (index - globalCount) % layerSize;
        const int layer = (index - globalCount) / layerSize + 1;
        std::snprintf (dest, nameBytes, "L%d %s %02d", layer, sectionNames[inLayer / sectionSize],
                       inLayer % sectionSize + 1);
        return;
    }

    std::snprintf (dest, nameBytes, "%s %d", plainNames[index % plainKinds], index / plainKinds + 1);
}

ParameterCatalog::Kind ParameterCatalog::kindOf (int index) const
{
    if (layout == ParameterLayout::globalsAndLayers)
    {
        if (index < globalCount)
            return index == 0 ? Kind::decibels : (index == 5 ? Kind::toggle : Kind::percent);

        switch (((index - globalCount) % layerSize) % 6)
        {
            case 0: return Kind::percent;
            case 1: return Kind::frequency;
            case 2: return Kind::time;
            case 3: return Kind::decibels;
            case 4: return Kind::choice;
            default: return Kind::toggle;
        }
    }

    switch (index % plainKinds)
    {
        case 0: return Kind::decibels;
        case 1: return Kind::frequency;
        case 3:
        case 4: return Kind::time;
        case 5: return Kind::toggle;
        case 6: return Kind::choice;
        default: return Kind::percent;
    }
}

void ParameterCatalog::label (int index, char* dest) const
{
    const char* unit = "";

    if (index >= 0 && index < count)
    {
        switch (kindOf (index))
        {
            case Kind::percent: unit = "%"; break;
            case Kind::decibels: unit = "dB"; break;
            case Kind::frequency: unit = "Hz"; break;
            case Kind::time: unit = "ms"; break;
            case Kind::toggle:
            case Kind::choice: break;
        }
    }

    copyBounded (dest, unit, kVstMaxParamStrLen);
}

void ParameterCatalog::display (int index, float value, char* dest) const
{
    if (index < 0 || index >= count)
    {
        dest[0] = 0;
        return;
    }

    const double v = value < 0.0f ? 0.0 : (value > 1.0f ? 1.0 : (double) value);

    switch (kindOf (index))
    {
        case Kind::percent: std::snprintf (dest, kVstMaxParamStrLen, "%.1f", v * 100.0); break;
        case Kind::decibels: std::snprintf (dest, kVstMaxParamStrLen, "%.1f", -60.0 + v * 66.0); break;
        case Kind::frequency: std::snprintf (dest, kVstMaxParamStrLen, "%.0f", 20.0 * std::pow (1000.0, v)); break;
        case Kind::time: std::snprintf (dest, kVstMaxParamStrLen, "%.0f", 1.0 + v * 4999.0); break;
        case Kind::toggle: copyBounded (dest, v >= 0.5 ? "On" : "Off", kVstMaxParamStrLen); break;
        case Kind::choice:
        {
            const int choice = (int) (v * 3.999);
            copyBounded (dest, waveNames[choice], kVstMaxParamStrLen);
            break;
        }
    }
}

bool ParameterCatalog::canBeAutomated (int index) const
{
    if (index < 0 || index >= count)
        return false;

    // A few set-up parameters are not automatable, as in real instruments: "Polyphony" and the
    // "Tune" ones.
    if (layout == ParameterLayout::globalsAndLayers)
        return index != 3;

    return index % plainKinds != 9;
}

float ParameterCatalog::defaultValue (int index) const
{
    if (index < 0 || index >= count)
        return 0.0f;

    switch (kindOf (index))
    {
        case Kind::decibels: return 0.8f;
        case Kind::toggle:
        case Kind::choice: return 0.0f;
        case Kind::percent:
        case Kind::frequency:
        case Kind::time: break;
    }

    return 0.5f;
}
