// The parameter IDs that hosts store in their projects, as a host reads them from the controller:
// the engine's parameters under the hashes of their decimal indexes, "Bypass", "Program" and the
// 130 MIDI-CC parameters of one channel, for the test engines' parameter and program counts. Also:
// a saved project reopens with the same IDs and values; and where the scheme gives an engine
// parameter the ID of a later parameter, the later one keeps it, the engine parameter is listed under
// a substitute ID of its own and can be read, set and followed through it, and no parameter's change
// moves another.
#include "InstalledPlugin.h"
#include "HostText.h"
#include "Vst2Interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr Vst::ParamID bypassIdWithoutParameters = 0x62797073;   // "byps"
constexpr Vst::ParamID programId = 0x70727374;                   // "prst"
constexpr Vst::ParamID controllerOffsetWithoutParameters = 0x6D636D00;
constexpr int controllerCount = 130;

/** An engine parameter's ID: the hash of its index in decimal, 31 * hash + character, wrapping in 32
    bits, with bit 31 cleared. */
Vst::ParamID hashedId (int index)
{
    std::uint32_t hash = 0;
    for (const char c : std::to_string (index))
        hash = 31u * hash + static_cast<unsigned char> (c);
    return hash & 0x7FFFFFFFu;
}

std::string titleOf (const Vst::ParameterInfo& info)
{
    return vst3host::toUtf8 (info.title, 128);
}

struct SpotId
{
    int position;
    Vst::ParamID id;
};

struct SpotController
{
    Vst::CtrlNumber controller;
    Vst::ParamID id;
};

struct IndexRange
{
    int first, last;
};

bool isInRanges (const std::vector<IndexRange>& ranges, int index)
{
    for (const auto& range : ranges)
        if (index >= range.first && index <= range.last)
            return true;
    return false;
}

// An engine parameter whose scheme ID a later parameter of the list holds too gets this plus its
// index as its own ID.
constexpr Vst::ParamID substituteIdBase = 0x7F000000;

struct EngineCase
{
    const char* label;
    const char* product;
    const char* builtEngine; // installed as the product's engine
    int parameterCount;
    bool hasProgramParameter; // more than one program
    std::vector<SpotId> spotIds;
    std::vector<SpotController> spotControllers;
    /** Engine parameters whose scheme ID a later parameter holds: they have substitute IDs. */
    std::vector<IndexRange> shadowed = {};
};

const EngineCase engineCases[] = {
    {"HundredParametersOneProgram", "Pellam", "PellamX64.dll", 100, false,
     {{0, 48}, {9, 57}, {10, 1567}, {99, 1824}, {100, 100}},
     {{0, 101}, {7, 108}, {128, 229}, {129, 230}}},
    {"HundredParametersManyPrograms", "Brevola", "BrevolaX64.dll", 100, true,
     {{0, 48}, {99, 1824}, {100, 100}, {101, programId}},
     {{0, 102}, {7, 109}, {129, 231}}},
    {"LayeredEngine", "Korvathen", "KorvathenX64.dll", 1224, true,
     {{100, 48625}, {1224, 1224}, {1225, programId}},
     {{7, 1233}}},
    {"NoParameters", "Tolmar", "TolmarX64.dll", 0, true,
     {{0, bypassIdWithoutParameters}, {1, programId}},
     {{0, controllerOffsetWithoutParameters}, {7, controllerOffsetWithoutParameters + 7},
      {129, controllerOffsetWithoutParameters + 129}}},
    // The scheme gives engine parameters 2-9 the IDs 50-57 of "Bypass" and MIDI CC 0-6, which keep them.
    {"CollidingCount", "Pellam", "CollidingX64.dll", 50, false,
     {{2, substituteIdBase + 2}, {3, substituteIdBase + 3}, {9, substituteIdBase + 9}, {10, 1567}, {50, 50}},
     {{0, 51}, {6, 57}, {129, 180}},
     {{2, 9}}},
};

class ParameterIds : public testing::TestWithParam<EngineCase>
{
};
} // namespace

TEST_P (ParameterIds, FollowTheSchemeThatHostsStore)
{
    const auto& engine = GetParam();
    InstalledPlugin installed (engine.product, engine.builtEngine);
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    const auto& plugin = installed.plugin();
    const auto infos = plugin.parameterInfos();

    const int n = engine.parameterCount;
    const int controllersAt = n + 1 + (engine.hasProgramParameter ? 1 : 0);
    ASSERT_EQ (static_cast<int> (infos.size()), controllersAt + controllerCount);

    for (int i = 0; i < n; ++i)
        EXPECT_EQ (infos[(size_t) i].id,
                   isInRanges (engine.shadowed, i) ? substituteIdBase + static_cast<Vst::ParamID> (i) : hashedId (i))
            << "engine parameter " << i;

    const auto& bypass = infos[(size_t) n];
    EXPECT_EQ (titleOf (bypass), "Bypass");
    EXPECT_EQ (bypass.id, n > 0 ? static_cast<Vst::ParamID> (n) : bypassIdWithoutParameters);
    EXPECT_NE (bypass.flags & Vst::ParameterInfo::kIsBypass, 0);

    if (engine.hasProgramParameter)
    {
        const auto& program = infos[(size_t) n + 1];
        EXPECT_EQ (titleOf (program), "Program");
        EXPECT_EQ (program.id, programId);
        EXPECT_NE (program.flags & Vst::ParameterInfo::kIsProgramChange, 0);
    }
    else
    {
        EXPECT_EQ (plugin.findParameter ("Program"), -1);
    }

    // One channel's controllers, nothing for the other 15.
    const Vst::ParamID offset = n > 0 ? static_cast<Vst::ParamID> (controllersAt) : controllerOffsetWithoutParameters;
    for (int c = 0; c < controllerCount; ++c)
    {
        SCOPED_TRACE ("controller " + std::to_string (c));
        const auto& info = infos[(size_t) (controllersAt + c)];
        EXPECT_EQ (titleOf (info), "MIDI CC 0|" + std::to_string (c));
        EXPECT_EQ (info.id, offset + static_cast<Vst::ParamID> (c));
        EXPECT_EQ (info.flags, 0);
        EXPECT_EQ (info.stepCount, 0);
        EXPECT_EQ (info.defaultNormalizedValue, 0.0);
        EXPECT_EQ (info.unitId, Vst::kRootUnitId);
        EXPECT_EQ (vst3host::toUtf8 (info.shortTitle, 128), "");
        EXPECT_EQ (vst3host::toUtf8 (info.units, 128), "");

        // The controller's MIDI mapping names the same parameter.
        Vst::ParamID mapped = 0xDEADBEEF;
        EXPECT_TRUE (plugin.midiControllerParameter (0, static_cast<Vst::CtrlNumber> (c), mapped));
        EXPECT_EQ (mapped, info.id);
    }
    EXPECT_EQ (plugin.findParameter ("MIDI CC 1|0"), -1);

    // The values hosts have stored, as numbers rather than as the hash above.
    for (const auto& spot : engine.spotIds)
        EXPECT_EQ (infos[(size_t) spot.position].id, spot.id) << "position " << spot.position;
    for (const auto& spot : engine.spotControllers)
    {
        Vst::ParamID mapped = 0xDEADBEEF;
        EXPECT_TRUE (plugin.midiControllerParameter (0, spot.controller, mapped));
        EXPECT_EQ (mapped, spot.id) << "controller " << spot.controller;
    }
}

INSTANTIATE_TEST_SUITE_P (TestEngines, ParameterIds, testing::ValuesIn (engineCases),
                          [] (const testing::TestParamInfo<EngineCase>& info) { return std::string (info.param.label); });

namespace
{
/** The controller's value of every parameter, by ID (a colliding ID keeps its last parameter's). */
std::map<Vst::ParamID, double> valuesById (const vst3host::PluginInstance& plugin)
{
    std::map<Vst::ParamID, double> values;
    for (const auto& info : plugin.parameterInfos())
        values[info.id] = plugin.getParamNormalized (info.id);
    return values;
}

std::vector<Vst::ParamID> idsOf (const vst3host::PluginInstance& plugin)
{
    std::vector<Vst::ParamID> ids;
    for (const auto& info : plugin.parameterInfos())
        ids.push_back (info.id);
    return ids;
}

struct ProjectCase
{
    const char* label;
    const char* product; // its own test engine: parameter values, or a chunk
};

class SavedProject : public testing::TestWithParam<ProjectCase>
{
};
} // namespace

TEST_P (SavedProject, ReopensWithTheSameParameterIdsAndValues)
{
    InstalledPlugin installed (GetParam().product);
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& saved = installed.plugin();

    // The host automates three engine parameters, then saves the project.
    const std::map<Vst::ParamID, double> automated = {{48, 0.25}, {1567, 0.75}, {1824, 0.5}};
    ASSERT_EQ (saved.automateInOneBlock (automated), kResultOk);
    std::vector<unsigned char> project;
    ASSERT_EQ (saved.getComponentState (project), kResultOk);
    // The controller learns the engine's values from the component's state, as after a reload.
    ASSERT_EQ (saved.setComponentState (project), kResultOk);
    const auto savedValues = valuesById (saved);
    for (const auto& [id, value] : automated)
        EXPECT_NEAR (savedValues.at (id), value, 1e-6) << "ID " << id;

    // Reopened: a second instance of the same module, given the saved state.
    std::string error;
    auto reopened = vst3host::PluginInstance::create (*installed.module, error);
    ASSERT_NE (reopened, nullptr) << error;
    ASSERT_EQ (reopened->setComponentState (project), kResultOk);
    EXPECT_EQ (idsOf (*reopened), idsOf (saved));
    const auto reopenedValues = valuesById (*reopened);
    for (const auto& [id, value] : savedValues)
        EXPECT_NEAR (reopenedValues.at (id), value, 1e-6) << "ID " << id;
    reopened.reset();
}

INSTANTIATE_TEST_SUITE_P (StateForms, SavedProject,
                          testing::Values (ProjectCase{"ParameterValues", "Pellam"}, ProjectCase{"Chunk", "Brevola"}),
                          [] (const testing::TestParamInfo<ProjectCase>& info) { return std::string (info.param.label); });

namespace
{
// The colliding engine (50 parameters, one program): the scheme's IDs 50-57 of engine parameters 2-9
// are also those of "Bypass" (50) and of MIDI CC 0-6 (51-57), which come later in the list and keep
// them; parameters 2-9 are listed under substitute IDs.
constexpr int collidingCount = 50;
constexpr int firstShadowed = 2;
constexpr int lastShadowed = 9;
constexpr Vst::ParamID collidingBypassId = 50;

bool isShadowed (int index)
{
    return index >= firstShadowed && index <= lastShadowed;
}

/** The engine parameters the engine's log shows set, with their last values. */
std::map<int, double> engineValuesSet (const InstalledPlugin& installed, uint64_t after)
{
    std::map<int, double> values;
    for (const auto& entry : installed.engineLog (TestEngineLogSetParameter, after))
        values[entry.index] = entry.opt;
    return values;
}

class CollidingIds : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (installed.failure.empty()) << installed.failure;
        ASSERT_EQ (installed.plugin().parameterCount(), collidingCount + 1 + controllerCount);
        ASSERT_EQ (installed.plugin().startProcessing (44100.0, 512), kResultOk);
    }

    /** One block; true when the engine processed it. */
    bool processBlock (vst3host::ParameterChanges* changes)
    {
        const auto before = installed.control->lastSequence();
        EXPECT_EQ (installed.plugin().process (512, nullptr, changes), kResultOk);
        return ! installed.engineLog (TestEngineLogProcessReplacing, before).empty() ||
               ! installed.engineLog (TestEngineLogProcessDoubleReplacing, before).empty();
    }

    InstalledPlugin installed{"Pellam", "CollidingX64.dll"};
};
} // namespace

TEST_F (CollidingIds, AHostChangeReachesOnlyTheParameterThatOwnsTheId)
{
    ASSERT_TRUE (processBlock (nullptr));

    // Every engine parameter with an ID of its own gets exactly its value.
    auto before = installed.control->lastSequence();
    vst3host::ParameterChanges own;
    std::map<int, double> sent;
    for (int i = 0; i < collidingCount; ++i)
        if (! isShadowed (i))
            own.addChange (hashedId (i), 0, sent[i] = 0.05 + 0.9 * i / collidingCount);
    EXPECT_TRUE (processBlock (&own));
    const auto set = engineValuesSet (installed, before);
    ASSERT_EQ (set.size(), sent.size());
    for (const auto& [index, value] : sent)
        EXPECT_NEAR (set.at (index), value, 1e-6) << "engine parameter " << index;

    // A shared ID belongs to the later parameter: MIDI CC 0-6 reach the engine as controllers and
    // set none of its parameters.
    before = installed.control->lastSequence();
    vst3host::ParameterChanges shared;
    for (Vst::ParamID id = collidingBypassId + 1; id <= hashedId (lastShadowed); ++id)
        shared.addChange (id, 0, 0.5);
    EXPECT_TRUE (processBlock (&shared));
    EXPECT_TRUE (engineValuesSet (installed, before).empty());
    const auto midi = installed.engineLog (TestEngineLogMidiEvent, before);
    ASSERT_EQ (midi.size(), 7u);
    for (int c = 0; c < 7; ++c)
    {
        EXPECT_EQ (midi[(size_t) c].data[0], 0xB0);
        EXPECT_EQ (midi[(size_t) c].data[1], c);
        EXPECT_EQ (midi[(size_t) c].data[2], 64);
    }

    // ID 50 is "Bypass": the host no longer hears the engine's note, and parameter 2 stays as it is.
    vst3host::EventList note;
    note.addNoteOn (0, 60, 0.8f);
    ASSERT_EQ (installed.plugin().process (512, &note), kResultOk);
    const auto hostHearsTheEngine = [this] { return installed.plugin().outputs().peak (0, 512) > 0.0; };
    ASSERT_TRUE (hostHearsTheEngine());
    before = installed.control->lastSequence();
    vst3host::ParameterChanges bypass;
    bypass.addChange (collidingBypassId, 0, 1.0);
    processBlock (&bypass);
    EXPECT_FALSE (hostHearsTheEngine());
    processBlock (nullptr);
    EXPECT_FALSE (hostHearsTheEngine());
    EXPECT_TRUE (engineValuesSet (installed, before).empty());
    vst3host::ParameterChanges bypassOff;
    bypassOff.addChange (collidingBypassId, 0, 0.0);
    processBlock (&bypassOff);
    EXPECT_TRUE (hostHearsTheEngine());
}

TEST_F (CollidingIds, AnEngineChangeIsAnnouncedOnlyUnderAnIdOfItsOwn)
{
    auto& plugin = installed.plugin();
    auto& handler = plugin.componentHandler();
    const auto valuesBefore = valuesById (plugin);
    handler.clear();

    // The engine's own editor moves every parameter, with a gesture each, on the host's UI thread.
    const auto& api = installed.control->api();
    void* effect = api.instanceAt (0);
    const auto before = installed.control->lastSequence();
    for (int i = 0; i < collidingCount; ++i)
    {
        api.callHost (effect, Vst2::audioMasterBeginEdit, i, 0, 0.0f);
        api.callHost (effect, Vst2::audioMasterAutomate, i, 0, 0.875f);
        api.callHost (effect, Vst2::audioMasterEndEdit, i, 0, 0.0f);
    }

    std::set<Vst::ParamID> expectedIds;
    const auto infos = plugin.parameterInfos();
    for (int i = 0; i < collidingCount; ++i)
        expectedIds.insert (infos[(size_t) i].id);
    ASSERT_EQ (expectedIds.size(), (size_t) collidingCount);
    for (Vst::ParamID id = collidingBypassId; id <= hashedId (lastShadowed); ++id)
        EXPECT_EQ (expectedIds.count (id), 0u) << "ID " << id;
    for (const auto type : {vst3host::ComponentHandler::CallType::beginEdit, vst3host::ComponentHandler::CallType::performEdit,
                            vst3host::ComponentHandler::CallType::endEdit})
    {
        std::set<Vst::ParamID> announced;
        for (const auto& call : handler.calls (type))
        {
            announced.insert (call.id);
            if (type == vst3host::ComponentHandler::CallType::performEdit)
            {
                EXPECT_NEAR (call.value, 0.875, 1e-6) << "ID " << call.id;
            }
        }
        EXPECT_EQ (announced, expectedIds) << "call type " << static_cast<int> (type);
    }

    // "Bypass" and the MIDI-CC parameters keep their values in the controller...
    const auto valuesAfter = valuesById (plugin);
    for (Vst::ParamID id = collidingBypassId; id < collidingBypassId + 1 + controllerCount; ++id)
        EXPECT_EQ (valuesAfter.at (id), valuesBefore.at (id)) << "ID " << id;

    // ...and when the host hands its recorded edits to the processor, as DAWs do, the engine goes
    // on playing, gets no controller and no parameter but the ones it moved itself.
    vst3host::ParameterChanges recorded;
    for (const auto& call : handler.calls (vst3host::ComponentHandler::CallType::performEdit))
        recorded.addChange (call.id, 0, call.value);
    EXPECT_TRUE (processBlock (&recorded));
    EXPECT_TRUE (processBlock (nullptr));
    EXPECT_TRUE (installed.engineLog (TestEngineLogMidiEvent, before).empty());
    for (const auto& [index, value] : engineValuesSet (installed, before))
        ADD_FAILURE() << "engine parameter " << index << " set to " << value;
}

namespace
{
/** The ID the scheme gives each position of the host's list: the engine's parameters, "Bypass",
    "Program" (with more than one program), then the MIDI-CC parameters. */
std::vector<Vst::ParamID> schemeIds (int parameterCount, bool hasProgramParameter)
{
    std::vector<Vst::ParamID> ids;
    for (int i = 0; i < parameterCount; ++i)
        ids.push_back (hashedId (i));
    ids.push_back (parameterCount > 0 ? static_cast<Vst::ParamID> (parameterCount) : bypassIdWithoutParameters);
    if (hasProgramParameter)
        ids.push_back (programId);
    const auto offset = parameterCount > 0 ? static_cast<Vst::ParamID> (ids.size()) : controllerOffsetWithoutParameters;
    for (int c = 0; c < controllerCount; ++c)
        ids.push_back (offset + static_cast<Vst::ParamID> (c));
    return ids;
}

struct CountCase
{
    const char* label;
    const char* product;
    const char* builtEngine; // installed as the product's engine; empty: the product's own
    int parameterCount;
    bool hasProgramParameter;
    /** The engine parameters whose scheme ID a later parameter holds ("Bypass" or a MIDI-CC parameter). */
    std::vector<IndexRange> shadowed;
};

const CountCase countCases[] = {
    {"One", "Pellam", "Params1X64.dll", 1, false, {{0, 0}}},
    {"Three", "Pellam", "Params3X64.dll", 3, true, {{0, 2}}},
    {"Eight", "Pellam", "Params8X64.dll", 8, false, {{0, 7}}},
    {"Ten", "Pellam", "Params10X64.dll", 10, true, {{0, 9}}},
    {"ThirtyTwo", "Quendor", "", 32, true, {{0, 9}}},
    // "Program" takes no ID of the range, so MIDI CC 0 begins at 50 and parameter 1 (49) is free.
    {"FortyEight", "Mirrowfane", "", 48, true, {{0, 0}, {2, 9}}},
    {"Fifty", "Pellam", "CollidingX64.dll", 50, false, {{2, 9}}},
    {"FiftySeven", "Pellam", "Params57X64.dll", 57, false, {{9, 9}}},
    // Parameters 22-68 have the IDs 1600-1730 of "Bypass" and MIDI CC 0-129.
    {"SixteenHundred", "Pellam", "Params1600X64.dll", 1600, false, {{22, 68}}},
    {"None", "Tolmar", "", 0, true, {}},
    {"FiftyEight", "Pellam", "Params58X64.dll", 58, true, {}},
    {"Hundred", "Pellam", "", 100, false, {}},
    {"TwelveHundredTwentyFour", "Korvathen", "", 1224, true, {}},
};

bool isShadowedIn (const CountCase& row, int index)
{
    return isInRanges (row.shadowed, index);
}

void PrintTo (const CountCase& row, std::ostream* os)
{
    *os << row.label;
}

/** Exactly representable in float and double, none 0, 0.5 or a test engine's default; each value
    of the second set differs from the first set's for the same index. */
double firstValue (int index)
{
    return (2 * (index % 50) + 1) / 128.0;
}

double secondValue (int index)
{
    return (2 * (index % 50) + 3) / 256.0;
}

class UniqueParameterIds : public testing::TestWithParam<CountCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (installed.failure.empty()) << installed.failure;
        const auto& row = GetParam();
        const auto infos = installed.plugin().parameterInfos();
        ASSERT_EQ (static_cast<int> (infos.size()),
                   row.parameterCount + 1 + (row.hasProgramParameter ? 1 : 0) + controllerCount);
        for (int i = 0; i < row.parameterCount; ++i)
            engineIds.push_back (infos[(size_t) i].id);
    }

    /** Each engine parameter the engine's log shows set after afterSequence must be set exactly
        once, to value (index). */
    void expectEachEngineParameterSetOnce (uint64_t afterSequence, double (*value) (int)) const
    {
        std::map<int, std::vector<double>> set;
        for (const auto& entry : installed.engineLog (TestEngineLogSetParameter, afterSequence))
            set[entry.index].push_back (entry.opt);
        for (int i = 0; i < GetParam().parameterCount; ++i)
        {
            const auto found = set.find (i);
            if (found == set.end())
            {
                ADD_FAILURE() << describe (i) << " not set";
                continue;
            }
            ASSERT_EQ (found->second.size(), 1u) << "engine parameter " << i;
            EXPECT_NEAR (found->second.front(), value (i), 1e-7) << "engine parameter " << i;
            set.erase (found);
        }
        for (const auto& [index, values] : set)
            ADD_FAILURE() << "engine parameter " << index << " set, though no ID of it was";
    }

    std::string describe (int index) const
    {
        return "engine parameter " + std::to_string (index) + " (ID " + std::to_string (engineIds[(size_t) index]) +
               ")";
    }

    InstalledPlugin installed{GetParam().product, GetParam().builtEngine};
    /** The IDs the host lists for the engine's parameters, in index order. */
    std::vector<Vst::ParamID> engineIds;
};
} // namespace

TEST_P (UniqueParameterIds, AreListedOnceAndLeaveTheSchemeOnlyForShadowedEngineParameters)
{
    const auto& row = GetParam();
    const auto& plugin = installed.plugin();
    const auto infos = plugin.parameterInfos();
    const auto scheme = schemeIds (row.parameterCount, row.hasProgramParameter);
    ASSERT_EQ (infos.size(), scheme.size());

    // The row's shadowed parameters are exactly those whose scheme ID turns up again further down.
    for (size_t position = 0; position < scheme.size(); ++position)
    {
        const bool heldLater =
            std::find (scheme.begin() + (std::ptrdiff_t) position + 1, scheme.end(), scheme[position]) != scheme.end();
        EXPECT_EQ (heldLater, (int) position < row.parameterCount && isShadowedIn (row, (int) position))
            << "position " << position;
    }

    std::map<Vst::ParamID, size_t> firstPositionOf;
    const std::set<Vst::ParamID> schemeSet (scheme.begin(), scheme.end());
    for (size_t position = 0; position < infos.size(); ++position)
    {
        const auto id = infos[position].id;
        const auto [earlier, isNew] = firstPositionOf.emplace (id, position);
        EXPECT_TRUE (isNew) << "ID " << id << " listed at positions " << earlier->second << " and " << position;

        if ((int) position < row.parameterCount && isShadowedIn (row, (int) position))
        {
            EXPECT_EQ (id, substituteIdBase + static_cast<Vst::ParamID> (position)) << "engine parameter " << position;
            EXPECT_EQ (id & 0x80000000u, 0u) << "engine parameter " << position;
            EXPECT_EQ (schemeSet.count (id), 0u) << "engine parameter " << position << " has scheme ID " << id;
            EXPECT_FALSE (
                id == bypassIdWithoutParameters || id == programId ||
                (id >= controllerOffsetWithoutParameters && id < controllerOffsetWithoutParameters + controllerCount))
                << "engine parameter " << position << " has reserved ID " << id;
        }
        else
        {
            EXPECT_EQ (id, scheme[position]) << "position " << position;
        }
    }

    // "Bypass" is still the bypass, and the MIDI mapping still names the controllers' scheme IDs.
    EXPECT_EQ (titleOf (infos[(size_t) row.parameterCount]), "Bypass");
    EXPECT_NE (infos[(size_t) row.parameterCount].flags & Vst::ParameterInfo::kIsBypass, 0);
    const auto controllersAt = scheme.size() - (size_t) controllerCount;
    for (int c = 0; c < controllerCount; ++c)
    {
        Vst::ParamID mapped = 0xDEADBEEF;
        EXPECT_TRUE (plugin.midiControllerParameter (0, static_cast<Vst::CtrlNumber> (c), mapped));
        EXPECT_EQ (mapped, scheme[controllersAt + (size_t) c]) << "controller " << c;
    }
}

TEST_P (UniqueParameterIds, ComeBackInASecondInstanceAndInAProjectReopenedInAFreshlyLoadedModule)
{
    const auto& row = GetParam();
    const auto listed = idsOf (installed.plugin());

    std::string error;
    auto second = vst3host::PluginInstance::create (*installed.module, error);
    ASSERT_NE (second, nullptr) << error;
    EXPECT_EQ (idsOf (*second), listed);
    second.reset();

    // The user moves every parameter in the engine's own editor, and the host saves the project.
    const auto& api = installed.control->api();
    for (int i = 0; i < row.parameterCount; ++i)
        api.callHost (installed.engineEffect, Vst2::audioMasterAutomate, i, 0, (float) firstValue (i));
    std::vector<unsigned char> project;
    ASSERT_EQ (installed.plugin().getComponentState (project), kResultOk);

    // The host quits, then starts again and opens the project.
    installed.instance.reset();
    installed.module.reset();
    installed.module = vst3host::Vst3Module::load (installed.copy->path(), error);
    ASSERT_NE (installed.module, nullptr) << error;
    auto reopened = vst3host::PluginInstance::create (*installed.module, error);
    ASSERT_NE (reopened, nullptr) << error;
    ASSERT_EQ (reopened->setComponentState (project), kResultOk);
    EXPECT_EQ (idsOf (*reopened), listed);
    for (int i = 0; i < row.parameterCount; ++i)
        EXPECT_EQ (reopened->getParamNormalized (engineIds[(size_t) i]), firstValue (i)) << describe (i);
    reopened.reset();
}

TEST_P (UniqueParameterIds, LetTheHostReadAndSetEachEngineParameter)
{
    const auto& row = GetParam();
    auto& plugin = installed.plugin();

    // Edited in the host's own parameter view: the controller hands the value to the engine.
    auto before = installed.control->lastSequence();
    for (int i = 0; i < row.parameterCount; ++i)
        EXPECT_EQ (plugin.setParamNormalized (engineIds[(size_t) i], firstValue (i)), kResultOk);
    expectEachEngineParameterSetOnce (before, firstValue);

    // Read back: the value the engine holds, and the text the engine shows for it.
    for (int i = 0; i < row.parameterCount; ++i)
    {
        SCOPED_TRACE (describe (i));
        EXPECT_EQ (plugin.getParamNormalized (engineIds[(size_t) i]), firstValue (i));
        const auto asked = installed.control->lastSequence();
        const auto text = plugin.paramStringByValue (engineIds[(size_t) i], 0.0);
        const auto shown = installed.control->dispatcherCalls (installed.engineSerial, Vst2::effGetParamDisplay, asked);
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown.front().index, i);
        EXPECT_EQ (text, shown.front().text);
    }

    // Automation played back with the audio.
    ASSERT_EQ (plugin.startProcessing (44100.0, 512), kResultOk);
    before = installed.control->lastSequence();
    vst3host::ParameterChanges changes;
    for (int i = 0; i < row.parameterCount; ++i)
        changes.addChange (engineIds[(size_t) i], 0, secondValue (i));
    ASSERT_EQ (plugin.process (512, nullptr, &changes), kResultOk);
    expectEachEngineParameterSetOnce (before, secondValue);
    EXPECT_TRUE (installed.engineLog (TestEngineLogMidiEvent, before).empty());
}

TEST_P (UniqueParameterIds, CarryTheEnginesOwnChangesToTheHost)
{
    const auto& row = GetParam();
    auto& plugin = installed.plugin();
    auto& handler = plugin.componentHandler();
    const auto valuesBefore = valuesById (plugin);
    handler.clear();

    // The engine's own editor moves every parameter, with a gesture each, on the host's UI thread.
    const auto& api = installed.control->api();
    for (int i = 0; i < row.parameterCount; ++i)
    {
        api.callHost (installed.engineEffect, Vst2::audioMasterBeginEdit, i, 0, 0.0f);
        api.callHost (installed.engineEffect, Vst2::audioMasterAutomate, i, 0, (float) firstValue (i));
        api.callHost (installed.engineEffect, Vst2::audioMasterEndEdit, i, 0, 0.0f);
    }

    using CallType = vst3host::ComponentHandler::CallType;
    std::vector<vst3host::ComponentHandler::Call> edits;
    for (const auto& call : handler.calls())
        if (call.type != CallType::restartComponent)
            edits.push_back (call);
    ASSERT_EQ (edits.size(), 3u * (size_t) row.parameterCount);
    for (int i = 0; i < row.parameterCount; ++i)
    {
        SCOPED_TRACE (describe (i));
        const auto* call = &edits[3u * (size_t) i];
        EXPECT_EQ (call[0].type, CallType::beginEdit);
        EXPECT_EQ (call[1].type, CallType::performEdit);
        EXPECT_EQ (call[2].type, CallType::endEdit);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (call[k].id, engineIds[(size_t) i]);
        EXPECT_EQ (call[1].value, firstValue (i));
        EXPECT_EQ (plugin.getParamNormalized (engineIds[(size_t) i]), firstValue (i));
    }

    // "Bypass", "Program" and the MIDI-CC parameters are left as they were.
    const auto valuesAfter = valuesById (plugin);
    const auto infos = plugin.parameterInfos();
    for (size_t position = (size_t) row.parameterCount; position < infos.size(); ++position)
        EXPECT_EQ (valuesAfter.at (infos[position].id), valuesBefore.at (infos[position].id))
            << "position " << position;
}

INSTANTIATE_TEST_SUITE_P (EngineParameterCounts, UniqueParameterIds, testing::ValuesIn (countCases),
                          [] (const testing::TestParamInfo<CountCase>& info) { return std::string (info.param.label); });
