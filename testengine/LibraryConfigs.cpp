#include "EngineConfig.h"

#ifndef TEST_ENGINE_LIBRARY
 #error "TEST_ENGINE_LIBRARY must name a row of the table below, e.g. -DTEST_ENGINE_LIBRARY=\"Korvathen\""
#endif

namespace
{
constexpr const char* vendor = "Orvex";

// clang-format off
// Column order as in EngineConfig: names, version, ID, parameters, programs, layout, editor, chunks,
// replacing, double replacing, no sound in stop, the five effCanDo answers (receive MIDI, send MIDI,
// MPE, view DPI scaling, bypass), latency, tail, editor size, colour, program prefix.
constexpr EngineConfig korvathen { "Korvathen", "Korvathen", vendor, 2104, fourCharCode ("OKv2"),
                                   1224, 128, ParameterLayout::globalsAndLayers,
                                   true, true, true, true, false,
                                   CanDo::yes, CanDo::no, CanDo::no, CanDo::unknown, CanDo::yes,
                                   0, 0, 880, 560, 0x2b3a55, "Korvathen" };

constexpr EngineConfig pellam { "Pellam", "Pellam", vendor, 1300, fourCharCode ("OPlm"),
                                100, 1, ParameterLayout::plain,
                                true, false, true, true, false,
                                CanDo::yes, CanDo::unknown, CanDo::yes, CanDo::unknown, CanDo::no,
                                0, 0, 640, 400, 0x4a2f2f, "Pellam" };

constexpr EngineConfig brevola { "Brevola X", "Brevola", vendor, 1520, fourCharCode ("OBrv"),
                                 100, 128, ParameterLayout::plain,
                                 true, true, true, true, false,
                                 CanDo::yes, CanDo::yes, CanDo::no, CanDo::unknown, CanDo::no,
                                 0, 0, 720, 480, 0x2f4a33, "Brevola" };

constexpr EngineConfig tolmar { "Tolmar", "Tolmar", vendor, 1001, fourCharCode ("OTlm"),
                                0, 16, ParameterLayout::plain,
                                true, false, true, false, false,
                                CanDo::yes, CanDo::no, CanDo::no, CanDo::unknown, CanDo::no,
                                0, 0, 500, 300, 0x3c3c3c, "Tolmar" };

constexpr EngineConfig quendor { "Quendor", "Quendor", vendor, 1100, fourCharCode ("OQnd"),
                                 32, 8, ParameterLayout::plain,
                                 false, false, true, true, true,
                                 CanDo::yes, CanDo::no, CanDo::no, CanDo::unknown, CanDo::no,
                                 0, 0, 0, 0, 0x000000, "Quendor" };

constexpr EngineConfig solventrix { "Solventrix", "Solventrix", vendor, 1210, fourCharCode ("OSlv"),
                                    64, 32, ParameterLayout::plain,
                                    true, true, true, true, false,
                                    CanDo::yes, CanDo::no, CanDo::no, CanDo::unknown, CanDo::yes,
                                    256, 44100, 760, 420, 0x553a2b, "Solventrix" };

constexpr EngineConfig mirrowfane { "Mirrowfane", "Mirrowfane", vendor, 1400, fourCharCode ("OMrw"),
                                    48, 16, ParameterLayout::plain,
                                    true, false, true, true, false,
                                    CanDo::yes, CanDo::yes, CanDo::no, CanDo::yes, CanDo::no,
                                    0, 0, 600, 400, 0x2b5553, "Mirrowfane" };

// 50 parameters: the hashed IDs of parameters 2 to 9 (50-57) are also the IDs of the "Bypass" (50)
// and of the first MIDI-CC parameters (51-57) that the VST3 wrapper adds behind them.
constexpr EngineConfig colliding { "Colliding", "Colliding", vendor, 1000, fourCharCode ("OCld"),
                                   50, 1, ParameterLayout::plain,
                                   true, false, true, true, false,
                                   CanDo::yes, CanDo::no, CanDo::no, CanDo::unknown, CanDo::no,
                                   0, 0, 400, 300, 0x40402b, "Colliding" };

// The colliding engine with other parameter and program counts, for the parameter ID tables: some
// counts give engine parameters the IDs of parameters further down the host's list, some do not.
constexpr EngineConfig withCounts (EngineConfig config, int32_t numParams, int32_t numPrograms)
{
    config.numParams = numParams;
    config.numPrograms = numPrograms;
    return config;
}

// The fixture that answers null from its entry point never gets this far; the row only names it.
constexpr EngineConfig nullEffect { "Null Effect", "Null Effect", vendor, 1000, fourCharCode ("ONul"),
                                    0, 0, ParameterLayout::plain,
                                    false, false, true, false, false,
                                    CanDo::no, CanDo::no, CanDo::no, CanDo::no, CanDo::no,
                                    0, 0, 0, 0, 0x000000, "Null" };

constexpr EngineConfig shell { "Orvex Shell", "Orvex Shell", vendor, 1000, fourCharCode ("OShl"),
                               0, 0, ParameterLayout::plain,
                               false, false, true, false, false,
                               CanDo::unknown, CanDo::unknown, CanDo::unknown, CanDo::unknown, CanDo::unknown,
                               0, 0, 0, 0, 0x000000, "Shell" };

constexpr EngineConfig shellInstruments[] {
    { "Shell Alpha", "Shell Alpha", vendor, 1000, fourCharCode ("OShA"),
      8, 4, ParameterLayout::plain,
      true, false, true, true, false,
      CanDo::yes, CanDo::no, CanDo::no, CanDo::unknown, CanDo::no,
      0, 0, 400, 300, 0x40402b, "Alpha" },
    { "Shell Beta", "Shell Beta", vendor, 1000, fourCharCode ("OShB"),
      12, 2, ParameterLayout::plain,
      true, true, true, true, false,
      CanDo::yes, CanDo::no, CanDo::no, CanDo::unknown, CanDo::no,
      0, 0, 420, 320, 0x2b4040, "Beta" },
};

struct NamedLibrary
{
    const char* name;
    LibraryConfig config;
};

constexpr NamedLibrary libraries[] {
    { "Korvathen", { EntryKind::instrument, korvathen, nullptr, 0 } },
    { "Pellam", { EntryKind::instrument, pellam, nullptr, 0 } },
    { "Brevola", { EntryKind::instrument, brevola, nullptr, 0 } },
    { "Tolmar", { EntryKind::instrument, tolmar, nullptr, 0 } },
    { "Quendor", { EntryKind::instrument, quendor, nullptr, 0 } },
    { "Solventrix", { EntryKind::instrument, solventrix, nullptr, 0 } },
    { "Mirrowfane", { EntryKind::instrument, mirrowfane, nullptr, 0 } },
    { "Colliding", { EntryKind::instrument, colliding, nullptr, 0 } },
    { "Params1", { EntryKind::instrument, withCounts (colliding, 1, 1), nullptr, 0 } },
    { "Params3", { EntryKind::instrument, withCounts (colliding, 3, 8), nullptr, 0 } },
    { "Params8", { EntryKind::instrument, withCounts (colliding, 8, 1), nullptr, 0 } },
    { "Params10", { EntryKind::instrument, withCounts (colliding, 10, 2), nullptr, 0 } },
    { "Params57", { EntryKind::instrument, withCounts (colliding, 57, 1), nullptr, 0 } },
    { "Params58", { EntryKind::instrument, withCounts (colliding, 58, 2), nullptr, 0 } },
    { "Params1600", { EntryKind::instrument, withCounts (colliding, 1600, 1), nullptr, 0 } },
    { "NullEffect", { EntryKind::nullEffect, nullEffect, nullptr, 0 } },
    { "Shell", { EntryKind::shell, shell, shellInstruments, 2 } },
};
// clang-format on

constexpr bool sameText (const char* a, const char* b)
{
    for (; *a != 0 || *b != 0; ++a, ++b)
        if (*a != *b)
            return false;

    return true;
}

constexpr int libraryIndex (const char* name)
{
    for (int i = 0; i < (int) (sizeof (libraries) / sizeof (libraries[0])); ++i)
        if (sameText (libraries[i].name, name))
            return i;

    return -1;
}

constexpr int selectedLibrary = libraryIndex (TEST_ENGINE_LIBRARY);
static_assert (selectedLibrary >= 0, "TEST_ENGINE_LIBRARY names no row of the table");
} // namespace

const LibraryConfig& libraryConfig()
{
    return libraries[selectedLibrary].config;
}
