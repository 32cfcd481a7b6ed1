// Look-ups by index and value texts asked for as a careless host asks: indexes outside the lists
// (parameters, units, program lists, programs, buses) and values outside 0..1 or not a number. An
// index outside its list answers kInvalidArgument and leaves the host's answer as it was; a value
// text is never longer than the String128 it is written into, a value outside 0..1 gets the text of
// the value it is clamped to, as the parameter clamps values it is set to, and a NaN, which sets no
// parameter, the text of the parameter's current value. The valid look-ups these were made from
// answer as before.
#include "InstalledPlugin.h"
#include "HostText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
// The extremes of the index type catch look-ups that do arithmetic on an index, or test just one
// end of the range.
constexpr int32 lowest = std::numeric_limits<int32>::min();
constexpr int32 highest = std::numeric_limits<int32>::max();
// Not zero, so a record that the plug-in clears is noticed as well as one that it fills.
constexpr unsigned char untouchedByte = 0xA5;
// Not zero either, so a terminator written behind the text shows up among the guard units.
constexpr char16 guardUnit = 0xBEEF;

/** A host record filled with a byte pattern, so that a test sees whether the plug-in wrote it. */
template <typename Record> Record untouchedRecord()
{
    // Filling the bytes directly suits the plain records of the VST3 interface and sets their
    // padding too, which isUntouched relies on.
    Record record;
    std::memset (&record, untouchedByte, sizeof (record));
    return record;
}

template <typename Record> bool isUntouched (const Record& record)
{
    // Compares the record byte by byte, padding included, so a write to a field is found without
    // naming the fields.
    const auto* bytes = reinterpret_cast<const unsigned char*> (&record);
    for (std::size_t i = 0; i < sizeof (record); ++i)
        if (bytes[i] != untouchedByte)
            return false;
    return true;
}

std::string titleOf (const Vst::ParameterInfo& info)
{
    return vst3host::toUtf8 (info.title, 128);
}

std::string indexName (int32 index)
{
    return index == lowest ? "INT32_MIN" : index == highest ? "INT32_MAX" : std::to_string (index);
}

// The parameter is the name of the product to load; each test loads its own instance of the
// plug-in.
class ControllerCalls : public testing::TestWithParam<const char*>
{
};
} // namespace

// The list ends at count - 1, so count is the first index outside. The record is checked along
// with the result, because a host might read it in spite of the error.
TEST_P (ControllerCalls, ParameterInfoOutsideTheListAnswersInvalidArgumentAndTouchesNothing)
{
    InstalledPlugin installed (GetParam());
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto* controller = installed.plugin().controller();
    const auto count = controller->getParameterCount();
    // Also guarantees that count - 1 further down is a valid index.
    ASSERT_GT (count, 130);

    for (const auto index : { -1, lowest, count, count + 1, highest })
    {
        SCOPED_TRACE ("index " + indexName (index));
        auto info = untouchedRecord<Vst::ParameterInfo>();
        EXPECT_EQ (controller->getParameterInfo (index, info), kInvalidArgument);
        EXPECT_TRUE (isUntouched (info));
    }

    // The first and the last entry, as a host lists them.
    Vst::ParameterInfo first {};
    ASSERT_EQ (controller->getParameterInfo (0, first), kResultTrue);
    const auto bypassIndex = installed.plugin().findParameter ("Bypass");
    ASSERT_GE (bypassIndex, 0);
    // Bypass comes first in a product whose engine has no parameters. Otherwise an engine
    // parameter leads the list, and its id must be 48.
    if (bypassIndex == 0)
        EXPECT_EQ (first.id, 0x62797073u);
    else
        EXPECT_EQ (first.id, 48u);
    Vst::ParameterInfo last {};
    ASSERT_EQ (controller->getParameterInfo (count - 1, last), kResultTrue);
    EXPECT_EQ (titleOf (last), "MIDI CC 0|129");
    // The last entry must also be the parameter that the plug-in names for pitch bend; its title
    // ends in 129, the value of Vst::kPitchBend.
    Vst::ParamID mapped = 0;
    ASSERT_TRUE (installed.plugin().midiControllerParameter (0, Vst::kPitchBend, mapped));
    EXPECT_EQ (last.id, mapped);
}

TEST_P (ControllerCalls, UnitAndProgramLookUpsOutsideTheirListsAnswerInvalidArgumentOnBothHalves)
{
    InstalledPlugin installed (GetParam());
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    // The component is asked for its own unit interface, apart from the controller's. Declared
    // after `installed`, this pointer goes out of scope first.
    auto componentUnits = vst3host::queryInterface<Vst::IUnitInfo> (installed.plugin().component(), Vst::IUnitInfo_iid);
    ASSERT_NE (componentUnits, nullptr);
    ASSERT_NE (installed.plugin().unitInfo(), nullptr);

    // Both halves go through the same checks and are compared with the same program names, so they
    // cannot disagree unnoticed.
    for (auto* units : { installed.plugin().unitInfo(), componentUnits.get() })
    {
        SCOPED_TRACE (units == componentUnits.get() ? "component" : "controller");
        const auto unitCount = units->getUnitCount();
        for (const auto index : { -1, lowest, unitCount, highest })
        {
            SCOPED_TRACE ("unit " + indexName (index));
            auto unit = untouchedRecord<Vst::UnitInfo>();
            EXPECT_EQ (units->getUnitInfo (index, unit), kInvalidArgument);
            EXPECT_TRUE (isUntouched (unit));
        }
        Vst::UnitInfo root {};
        ASSERT_EQ (units->getUnitInfo (0, root), kResultTrue);
        EXPECT_EQ (root.id, Vst::kRootUnitId);

        // With exactly one list, 1 is the first index outside in the loop below.
        ASSERT_EQ (units->getProgramListCount(), 1);
        for (const auto index : { -1, lowest, 1, highest })
        {
            SCOPED_TRACE ("program list " + indexName (index));
            Vst::ProgramListInfo list {};
            EXPECT_EQ (units->getProgramListInfo (index, list), kInvalidArgument);
        }
        Vst::ProgramListInfo list {};
        ASSERT_EQ (units->getProgramListInfo (0, list), kResultTrue);
        // The root unit has to refer to the program list by its id, since that is how a host gets
        // from the unit to its programs.
        EXPECT_EQ (root.programListId, list.id);
        ASSERT_GT (list.programCount, 1);

        for (const auto index : { -1, lowest, list.programCount, highest })
        {
            SCOPED_TRACE ("program " + indexName (index));
            // Starts zeroed, so a first unit that is still 0 after the call shows that no name was
            // written.
            Vst::String128 name {};
            EXPECT_EQ (units->getProgramName (list.id, index, name), kInvalidArgument);
            EXPECT_EQ (name[0], 0);
        }
        Vst::String128 otherList {};
        // A valid program index with an unknown list id: the id has to be checked too, not just
        // the index.
        EXPECT_EQ (units->getProgramName (list.id + 1, 0, otherList), kInvalidArgument);

        const auto names = installed.plugin().programNames();
        // Must hold before the names are indexed below, since list.programCount - 1 is used as a
        // position in that vector.
        ASSERT_EQ (static_cast<int32> (names.size()), list.programCount);
        for (const auto index : { 0, list.programCount - 1 })
        {
            Vst::String128 name {};
            ASSERT_EQ (units->getProgramName (list.id, index, name), kResultTrue);
            EXPECT_EQ (vst3host::toUtf8 (name, 128), names[static_cast<std::size_t> (index)]);
            EXPECT_FALSE (names[static_cast<std::size_t> (index)].empty());
        }
    }
}

TEST_P (ControllerCalls, BusLookUpsOutsideTheBusListsAnswerInvalidArgument)
{
    InstalledPlugin installed (GetParam());
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& plugin = installed.plugin();
    auto audioProcessor = plugin.processor();

    // A bus that the plug-in does not have; the name is used just to label failures.
    struct Missing
    {
        Vst::MediaType type;
        Vst::BusDirection direction;
        int32 index;
        const char* name;
    };
    // The plug-in has one audio output, one event input, no audio input and no event output. Index
    // 0 is therefore already outside for two of the lists, and kNumMediaTypes is the first value
    // past the media types.
    const Missing missing[] = {
        { Vst::kAudio, Vst::kOutput, 1, "audio output 1" },
        { Vst::kAudio, Vst::kOutput, -1, "audio output -1" },
        { Vst::kAudio, Vst::kOutput, lowest, "audio output INT32_MIN" },
        { Vst::kAudio, Vst::kInput, 0, "audio input 0" },
        { Vst::kEvent, Vst::kInput, 1, "event input 1" },
        { Vst::kEvent, Vst::kInput, -1, "event input -1" },
        { Vst::kEvent, Vst::kOutput, 0, "event output 0" },
        { Vst::kNumMediaTypes, Vst::kOutput, 0, "media type 2" },
    };
    for (const auto& bus : missing)
    {
        SCOPED_TRACE (bus.name);
        Vst::BusInfo info {};
        EXPECT_EQ (plugin.busInfo (bus.type, bus.direction, bus.index, info), kInvalidArgument);
    }
    Vst::BusInfo output {};
    ASSERT_EQ (plugin.busInfo (Vst::kAudio, Vst::kOutput, 0, output), kResultTrue);
    EXPECT_EQ (output.channelCount, 2);
    Vst::BusInfo midi {};
    ASSERT_EQ (plugin.busInfo (Vst::kEvent, Vst::kInput, 0, midi), kResultTrue);
    EXPECT_EQ (midi.channelCount, 1);

    // getBusArrangement takes no media type, so just the audio rows are repeated for it.
    for (const auto& bus : { Missing { Vst::kAudio, Vst::kOutput, 1, "arrangement of output 1" },
                             Missing { Vst::kAudio, Vst::kOutput, -1, "arrangement of output -1" },
                             Missing { Vst::kAudio, Vst::kInput, 0, "arrangement of input 0" } })
    {
        SCOPED_TRACE (bus.name);
        // An arbitrary value set beforehand, so that a failed call which still changes the answer
        // is noticed.
        Vst::SpeakerArrangement arrangement = 0x1234;
        EXPECT_EQ (audioProcessor->getBusArrangement (bus.direction, bus.index, arrangement), kInvalidArgument);
        EXPECT_EQ (arrangement, 0x1234u);
    }
    Vst::SpeakerArrangement stereo = 0;
    ASSERT_EQ (audioProcessor->getBusArrangement (Vst::kOutput, 0, stereo), kResultTrue);
    EXPECT_EQ (stereo, Vst::SpeakerArr::kStereo);
}

namespace
{
struct TextCase
{
    const char* name;
    double value;
    double clampedTo; // the valid value whose text it must get; NaN: the parameter's current value
};

// A NaN compares unequal even to itself, so the test recognises it with std::isnan and not with
// ==.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

// clang-format off
const TextCase textCases[] = {
    {"Huge",             1e300,                                  1.0},
    {"MostNegative",     -1e300,                                 0.0},
    {"Largest",          std::numeric_limits<double>::max(),     1.0},
    {"Infinity",         infinity,                               1.0},
    {"MinusInfinity",    -infinity,                              0.0},
    {"Two",              2.0,                                    1.0},
    {"MinusAHalf",       -0.5,                                   0.0},
    {"JustAboveOne",     1.0000001,                              1.0},
    {"NotANumber",       notANumber,                             notANumber},
};
// clang-format on

/** A String128 with guard units behind it: what the plug-in writes past its end shows there. */
struct GuardedText
{
    // Fills the first 128 units as well, so terminatedInside cannot mistake leftover zeros for a
    // terminator.
    GuardedText()
    {
        for (auto& unit : units)
            unit = guardUnit;
    }

    char16* text() { return units; }
    int32 unitsWrittenPastTheEnd() const
    {
        int32 count = 0;
        // Index 128 is the first unit behind a String128. A count of 0 means that no guard unit
        // was changed.
        for (std::size_t i = 128; i < sizeof (units) / sizeof (units[0]); ++i)
            count += units[i] != guardUnit ? 1 : 0;
        return count;
    }
    bool terminatedInside() const
    {
        for (std::size_t i = 0; i < 128; ++i)
            if (units[i] == 0)
                return true;
        return false;
    }

    // The 512 extra units keep an overlong text inside this array, where it can be counted.
    // Written out with four decimals, 1e300 takes 301 + 5 = 306 units, more than 128 but well
    // below 640.
    char16 units[128 + 512];
};
} // namespace

// For each kind of parameter, the text of an out-of-range value is compared with the text of the
// valid value it stands for.
TEST_P (ControllerCalls, ValueTextsStayInsideTheString128AndShowValuesOutsideZeroToOneClamped)
{
    InstalledPlugin installed (GetParam());
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& plugin = installed.plugin();
    auto* controller = plugin.controller();

    // One parameter of every kind: the engine's (when it has any), Bypass, Program, MIDI CC.
    std::vector<std::string> titles = { "Bypass", "Program", "MIDI CC 0|0", "MIDI CC 0|7", "MIDI CC 0|129" };
    Vst::ParameterInfo first {};
    ASSERT_EQ (controller->getParameterInfo (0, first), kResultTrue);
    // Added just when the first parameter is not Bypass, which would otherwise be tested twice.
    if (titleOf (first) != "Bypass")
        titles.push_back (titleOf (first));

    for (const auto& title : titles)
    {
        SCOPED_TRACE (title);
        const auto index = plugin.findParameter (title);
        ASSERT_GE (index, 0);
        Vst::ParameterInfo info {};
        ASSERT_EQ (plugin.parameterInfo (index, info), kResultOk);
        // A value apart from both ends, for what a NaN stands for.
        ASSERT_EQ (plugin.setParamNormalized (info.id, 0.5), kResultTrue);
        // Read back rather than assumed to be 0.5, because a parameter with steps may settle on a
        // neighbouring value.
        const auto current = plugin.getParamNormalized (info.id);

        for (const auto& textCase : textCases)
        {
            SCOPED_TRACE (textCase.name);
            GuardedText text;
            // Calls the controller itself, since the plug-in wrapper's own function returns a
            // string and would hide a write past the end.
            const auto result = controller->getParamStringByValue (info.id, textCase.value, text.text());
            // Checked before the assertions that can end the test, so an overrun is reported even
            // if the call also failed.
            EXPECT_EQ (text.unitsWrittenPastTheEnd(), 0);
            const auto standsFor = std::isnan (textCase.clampedTo) ? current : textCase.clampedTo;
            ASSERT_EQ (result, kResultTrue);
            ASSERT_TRUE (text.terminatedInside());
            EXPECT_EQ (vst3host::toUtf8 (text.text(), 128), plugin.paramStringByValue (info.id, standsFor));
        }
        // Without this, a parameter that gives empty texts for all values would pass the
        // comparisons above.
        EXPECT_FALSE (plugin.paramStringByValue (info.id, 1.0).empty());
    }
    Vst::ParamID modulation = 0;
    ASSERT_TRUE (plugin.midiControllerParameter (0, 1, modulation));
    // Fixes the format for a MIDI controller parameter: the normalised value with four decimals,
    // so 0.25 reads 0.2500.
    EXPECT_EQ (plugin.paramStringByValue (modulation, 1.0), "1.0000");
    EXPECT_EQ (plugin.paramStringByValue (modulation, 0.25), "0.2500");
}

// Runs each ControllerCalls test once per product name.
INSTANTIATE_TEST_SUITE_P (Products, ControllerCalls, testing::Values ("Korvathen", "Tolmar"));

TEST (UnconnectedController, HasEmptyListsAndAnswersInvalidArgumentForEveryIndex)
{
    // A controller the host never connects has not built its lists.
    vst3host::InstanceOptions options;
    // Leaves out the connection between component and controller, which the other tests get by
    // default.
    options.connection = vst3host::ConnectionMode::none;
    InstalledPlugin installed ("Korvathen", {}, options);
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto* controller = installed.plugin().controller();
    ASSERT_EQ (controller->getParameterCount(), 0);

    // With an empty list even 0 lies outside, so the usual first index is tested along with the
    // extremes.
    for (const auto index : { 0, 1, -1, lowest, highest })
    {
        SCOPED_TRACE ("index " + indexName (index));
        auto info = untouchedRecord<Vst::ParameterInfo>();
        EXPECT_EQ (controller->getParameterInfo (index, info), kInvalidArgument);
        EXPECT_TRUE (isUntouched (info));
    }

    auto* units = installed.plugin().unitInfo();
    ASSERT_NE (units, nullptr);
    ASSERT_EQ (units->getProgramListCount(), 0);
    Vst::ProgramListInfo list {};
    EXPECT_EQ (units->getProgramListInfo (0, list), kInvalidArgument);
    Vst::String128 name {};
    // There is no program list, so neither the list id 0 nor the program index 0 can match
    // anything.
    EXPECT_EQ (units->getProgramName (0, 0, name), kInvalidArgument);
    Vst::UnitInfo unit {};
    // The root unit exists even without program lists, so index 0 still answers and 1 is the first
    // index outside.
    EXPECT_EQ (units->getUnitInfo (1, unit), kInvalidArgument);
    ASSERT_EQ (units->getUnitInfo (0, unit), kResultTrue);
    EXPECT_EQ (unit.id, Vst::kRootUnitId);
}
