#pragma once

#include "EngineConfig.h"
#include "ParameterCatalog.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

/** An engine instance's programs: their names and parameter values, the current program, and
    the state chunks (bank or program) that hold them. Thread-safe: hosts set and read
    parameters from several threads. */
class ProgramBank
{
public:
    /** Room of a program name, NUL included (kVstMaxProgNameLen). */
    static constexpr size_t nameBytes = 24;

    ProgramBank (const EngineConfig& config, const ParameterCatalog& catalog);

    int numPrograms() const { return programCount; }
    int numParams() const { return paramCount; }

    int current() const;

    /** Makes program index current; an index out of range changes nothing. */
    void setCurrent (int index);

    /** Copies the name of program index into dest (nameBytes); false when out of range. */
    bool name (int index, char* dest) const;

    /** Renames the current program; the text is cut to fit. */
    void setCurrentName (const char* text);

    /** Value of parameter index in the current program; 0 when out of range. */
    float value (int index) const;

    /** Sets parameter index of the current program, clamped to [0, 1]. */
    void setValue (int index, float newValue);

    /** The whole bank (isProgram false) or the current program as a chunk. */
    std::vector<uint8_t> saveChunk (bool isProgram) const;

    /** Restores a chunk made by saveChunk of the same kind, for the same engine. Refuses (false,
        nothing changed) data of another kind, engine, size or shape. */
    bool loadChunk (bool isProgram, const void* data, size_t size);

private:
    struct Program
    {
        char name[nameBytes] {};
        std::vector<float> values;
    };

    int32_t uniqueId;
    int programCount;
    int paramCount;

    mutable std::mutex lock;
    std::vector<Program> programs;
    int currentProgram = 0;
};
