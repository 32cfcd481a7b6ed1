/*
 * Keeps every program's name and parameter values, fills them at construction from the
 * configuration and the catalog's defaults, and converts them to byte chunks and back. Parameter
 * access goes to whichever program is current, so switching programs changes what value answers.
 * After construction one mutex guards names, values and the current index, while the program and
 * parameter counts stay fixed. Loading checks a chunk's size and header in full before it writes
 * anything.
 */
#include "ProgramBank.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int32_t bankMagic = fourCharCode ("TEbk");
constexpr int32_t programMagic = fourCharCode ("TEpg");
constexpr int32_t chunkVersion = 1;

// Chunk layout, native byte order:
//   bank:    magic, version, uniqueId, numPrograms, numParams, currentProgram,
//            then per program: name[24], numParams floats
//   program: magic, version, uniqueId, numParams, name[24], numParams floats
constexpr size_t bankHeaderInts = 6;
// Both counts must match what saveChunk writes, as loadChunk derives the first name's offset from
// them: byte 24 in a bank (6 ints), byte 16 in a program chunk (4 ints).
constexpr size_t programHeaderInts = 4;

// NaN is tested first because it fails both range comparisons and would otherwise pass through
// unchanged.
float clampUnit (float v)
{
    return std::isnan (v) ? 0.0f : (v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v));
}

void putInt (std::vector<uint8_t>& out, int32_t v)
{
    const auto* bytes = reinterpret_cast<const uint8_t*> (&v);
    out.insert (out.end(), bytes, bytes + sizeof (v));
}

// position counts ints, not bytes. memcpy copes with chunk data that is not aligned for int32_t;
// the size must have been checked before.
int32_t getInt (const uint8_t* data, size_t position)
{
    int32_t v;
    std::memcpy (&v, data + position * sizeof (int32_t), sizeof (v));
    return v;
}
} // namespace

// Negative counts become 0, so an empty bank is possible and the accessors have to guard against
// it. programCount is declared before programs and is therefore set when the vector is sized.
ProgramBank::ProgramBank (const EngineConfig& config, const ParameterCatalog& catalog)
    : uniqueId (config.uniqueId),
      programCount (config.numPrograms > 0 ? config.numPrograms : 0),
      paramCount (config.numParams > 0 ? config.numParams : 0),
      programs ((size_t) programCount)
{
    // Factory programs differ from each other in a way a test can see: program 0 holds the
    // defaults, later ones move each value by an amount that depends on program and parameter.
    for (int p = 0; p < programCount; ++p)
    {
        auto& program = programs[(size_t) p];
        std::snprintf (program.name, sizeof (program.name), "%s %03d", config.programPrefix, p + 1);
        program.values.resize ((size_t) paramCount);

        for (int i = 0; i < paramCount; ++i)
        {
            // Only the fraction is kept, so values wrap round instead of piling up at 1. Program
            // 2, parameter 3 shifts by 0.037 * 2 * 4 = 0.296: a default of 0.8 becomes 1.096 and
            // is stored as 0.096.
            const float shifted = catalog.defaultValue (i) + 0.037f * (float) p * (float) (i % 5 + 1);
            program.values[(size_t) i] = shifted - std::floor (shifted);
        }
    }
}

int ProgramBank::current() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return currentProgram;
}

void ProgramBank::setCurrent (int index)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (index >= 0 && index < programCount)
        currentProgram = index;
}

bool ProgramBank::name (int index, char* dest) const
{
    const std::lock_guard<std::mutex> guard (lock);

    if (index < 0 || index >= programCount)
        return false;

    std::memcpy (dest, programs[(size_t) index].name, nameBytes);
    return true;
}

void ProgramBank::setCurrentName (const char* text)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (programCount > 0 && text != nullptr)
        std::snprintf (programs[(size_t) currentProgram].name, nameBytes, "%s", text);
}

float ProgramBank::value (int index) const
{
    const std::lock_guard<std::mutex> guard (lock);

    if (programCount == 0 || index < 0 || index >= paramCount)
        return 0.0f;

    return programs[(size_t) currentProgram].values[(size_t) index];
}

void ProgramBank::setValue (int index, float newValue)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (programCount > 0 && index >= 0 && index < paramCount)
        programs[(size_t) currentProgram].values[(size_t) index] = clampUnit (newValue);
}

// The lock is held throughout, so the chunk shows one consistent state. With 2 programs of 3
// parameters, each record takes 24 + 12 = 36 bytes and the bank 24 + 72 = 96.
std::vector<uint8_t> ProgramBank::saveChunk (bool isProgram) const
{
    const std::lock_guard<std::mutex> guard (lock);
    std::vector<uint8_t> out;

    auto putProgram = [&out] (const Program& program)
    {
        out.insert (out.end(), program.name, program.name + nameBytes);
        const auto* bytes = reinterpret_cast<const uint8_t*> (program.values.data());
        out.insert (out.end(), bytes, bytes + program.values.size() * sizeof (float));
    };

    if (isProgram)
    {
        putInt (out, programMagic);
        putInt (out, chunkVersion);
        putInt (out, uniqueId);
        putInt (out, paramCount);

        if (programCount > 0)
            putProgram (programs[(size_t) currentProgram]);
        else
            putProgram (Program { {}, std::vector<float> ((size_t) paramCount) });

        return out;
    }

    putInt (out, bankMagic);
    putInt (out, chunkVersion);
    putInt (out, uniqueId);
    putInt (out, programCount);
    putInt (out, paramCount);
    putInt (out, currentProgram);

    for (const auto& program : programs)
        putProgram (program);

    return out;
}

bool ProgramBank::loadChunk (bool isProgram, const void* data, size_t size)
{
    if (data == nullptr)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data);
    const size_t programBytes = nameBytes + (size_t) paramCount * sizeof (float);

    auto readProgram = [&] (size_t offset, Program& program)
    {
        std::memcpy (program.name, bytes + offset, nameBytes);
        // A chunk may hold an unterminated name, so the last byte is forced to NUL.
        program.name[nameBytes - 1] = 0;
        program.values.resize ((size_t) paramCount);
        std::memcpy (program.values.data(), bytes + offset + nameBytes, (size_t) paramCount * sizeof (float));

        for (auto& v : program.values)
            v = clampUnit (v);
    };

    const std::lock_guard<std::mutex> guard (lock);

    if (isProgram)
    {
        const size_t header = programHeaderInts * sizeof (int32_t);

        // The size is compared first: the short-circuit then keeps getInt from reading past a
        // chunk shorter than its header.
        if (size != header + programBytes || getInt (bytes, 0) != programMagic || getInt (bytes, 1) != chunkVersion
            || getInt (bytes, 2) != uniqueId || getInt (bytes, 3) != paramCount || programCount == 0)
            return false;

        readProgram (header, programs[(size_t) currentProgram]);
        return true;
    }

    const size_t header = bankHeaderInts * sizeof (int32_t);

    if (size != header + (size_t) programCount * programBytes || getInt (bytes, 0) != bankMagic
        || getInt (bytes, 1) != chunkVersion || getInt (bytes, 2) != uniqueId
        || getInt (bytes, 3) != programCount || getInt (bytes, 4) != paramCount)
        return false;

    const int storedCurrent = getInt (bytes, 5);

    for (int p = 0; p < programCount; ++p)
        readProgram (header + (size_t) p * programBytes, programs[(size_t) p]);

    // An index out of range falls back to program 0 instead of failing the load, since the
    // programs have already been replaced.
    currentProgram = (storedCurrent >= 0 && storedCurrent < programCount) ? storedCurrent : 0;
    return true;
}
