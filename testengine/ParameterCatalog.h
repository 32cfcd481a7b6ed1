#pragma once

#include "EngineConfig.h"

#include <cstddef>

/** Names, units, value texts and defaults of an engine's parameters, derived from its
    configuration. Holds no values; ProgramBank does. */
class ParameterCatalog
{
public:
    /** Room our names need, NUL included. The interface's own limit for parameter texts
        (kVstMaxParamStrLen, 8) is too short for real names; hosts give more (JUCE 256). */
    static constexpr size_t nameBytes = 24;

    explicit ParameterCatalog (const EngineConfig& config);

    int numParams() const { return count; }

    /** Writes the name of parameter index (at most nameBytes with the NUL) into dest. */
    void name (int index, char* dest) const;

    /** Writes the unit ("%", "dB", "Hz", "ms" or empty), at most kVstMaxParamStrLen bytes. */
    void label (int index, char* dest) const;

    /** Writes value (normalised) as the parameter shows it, at most kVstMaxParamStrLen bytes. */
    void display (int index, float value, char* dest) const;

    /** Whether effCanBeAutomated answers 1. */
    bool canBeAutomated (int index) const;

    /** Value of the parameter in the first factory program. */
    float defaultValue (int index) const;

private:
    enum class Kind { percent, decibels, frequency, time, toggle, choice };

    Kind kindOf (int index) const;

    ParameterLayout layout;
    int count;
};
