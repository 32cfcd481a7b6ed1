// WrapperProcessor's preparation, processing and bus layouts against a fake engine instance that records
// calls and can refuse layouts and bus changes.
#include "WrapperProcessor.h"
#include "BusLayouts.h"
#include "fakes/WrappedFakeEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using BusesProperties = FakeEngineInstance::BusesProperties;
using BusesLayout = juce::AudioProcessor::BusesLayout;
using BusProperties = FakeEngineInstance::BusProperties;
using juce::AudioChannelSet;

/** Rows print as their names in gtest's messages. */
template <typename Case, typename = decltype (std::declval<const Case&>().name)>
std::ostream& operator<< (std::ostream& os, const Case& row)
{
    // The defaulted template parameter keeps this overload to types that have a name member, so
    // gtest prints other values in its usual way.
    return os << row.name;
}

/** Answers the engine gives to successive bus-count questions; past the end it refuses. */
std::function<bool (bool)> answersInTurn (std::vector<bool> answers)
{
    // The position lives in the closure, which is why the lambda is mutable, and it moves on only
    // while answers remain. With {false, true} the calls return false, true, then false from there
    // on. The argument is ignored, so questions about inputs and outputs draw on the same
    // sequence.
    return [answers, next = std::size_t{0}] (bool) mutable { return next < answers.size() && answers[next++]; };
}

/** The recorded calls, leaving out JUCE's notifications about the engine's own bus changes. */
std::vector<std::string> engineCalls (const FakeEngineInstance::CallLog& log)
{
    // The three notifications are matched by their whole text, and whatever is kept stays in the
    // order it was logged, so expectations can check the sequence of calls as well as their
    // presence.
    std::vector<std::string> texts;

    for (const auto& text : FakeEngineInstance::textsOf (log))
        if (text != "numChannelsChanged()" && text != "numBusesChanged()" && text != "processorLayoutsChanged()")
            texts.push_back (text);

    return texts;
}

std::vector<std::string> callsStartingWith (const FakeEngineInstance::CallLog& log,
                                            std::initializer_list<std::string> prefixes)
{
    // The order of the result is that of the log, not of the prefixes, and a call that matches
    // several prefixes is still added once.
    std::vector<std::string> texts;

    // Searching backwards from position 0 can match only at the very start of the text, so this is
    // a prefix test and not a search through the arguments.
    for (const auto& text : FakeEngineInstance::textsOf (log))
        if (std::any_of (prefixes.begin(), prefixes.end(),
                         [&] (const std::string& prefix) { return text.rfind (prefix, 0) == 0; }))
            texts.push_back (text);

    return texts;
}

std::string prepareCall (double sampleRate, int blockSize)
{
    // std::to_string writes a double with six decimals, so 48000.0 and 256 give
    // "prepareToPlay(48000.000000, 256)". The text has to match the recorded call character for
    // character.
    return "prepareToPlay(" + std::to_string (sampleRate) + ", " + std::to_string (blockSize) + ")";
}

//==============================================================================
TEST (WrapperProcessorPreparation, ReleasesSetsRateAlignsBusesAppliesTheLayoutThenPrepares)
{
    // The processor is built with two stereo outputs. The next two lines then change only the
    // engine, to one mono output, so preparation has both a bus to add and a layout to apply.
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput().withOutput ("Out 2", AudioChannelSet::stereo(), true));
    ASSERT_TRUE (rig.engine.removeBus (false));
    ASSERT_TRUE (rig.engine.setBusesLayout (outputLayout ({AudioChannelSet::mono()})));
    // The old rate and block size differ from those prepared below. Were they equal, the log could
    // not show at which step the engine got its new values.
    rig.engine.setRateAndBufferSizeDetails (44100.0, 512);
    // The bus changes made above are recorded as well, so the log is emptied to leave only what
    // preparation does.
    rig.log->clear();

    rig.processor->prepareToPlay (48000.0, 256);

    std::vector<std::string> calls;
    // Notifications are dropped here by the ending they share. The rate is cast to int so that it
    // reads 48000 and not 48000.000000 in the expected texts.
    for (const auto& call : *rig.log)
        if (call.text.find ("Changed()") == std::string::npos)
            calls.push_back (call.text + " at " + std::to_string (static_cast<int> (call.sampleRate)) + "/" +
                             std::to_string (call.blockSize));

    // The rate recorded with each call shows where the engine's rate and block size were set.
    EXPECT_EQ (calls, (std::vector<std::string>{
                          "releaseResources() at 44100/512",
                          "canAddBus(output) at 48000/256",
                          "canApplyBusCountChange(output, add) at 48000/256",
                          "canApplyBusesLayout(in[] out[Stereo, Stereo]) at 48000/256",
                          prepareCall (48000.0, 256) + " at 48000/256",
                      }));
    // The bus added during alignment and the remaining mono bus must both have ended up stereo, as
    // on the processor.
    EXPECT_EQ (rig.engine.getBusesLayout(), rig.processor->getBusesLayout());
}

// One combination of what the processor is set to and what the engine can render, with the
// precision the engine must end up in. Double is expected only when both sides have it.
struct PrecisionCase
{
    const char* name;
    juce::AudioProcessor::ProcessingPrecision processorPrecision;
    bool engineRendersDoubles;
    juce::AudioProcessor::ProcessingPrecision expectedEnginePrecision;
};

class WrapperProcessorPrecision : public testing::TestWithParam<PrecisionCase>
{
};

TEST_P (WrapperProcessorPrecision, TheEngineIsPreparedInThePrecisionOfTheProcessorWhenItHasItButNotOffline)
{
    const auto& row = GetParam();
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    // This has to be set before preparation, which is when the precision is chosen.
    rig.engine.rendersDoubles = row.engineRendersDoubles;
    // The engine instance starts out in the other precision, so that nothing is left as it was by luck.
    rig.engine.setProcessingPrecision (row.expectedEnginePrecision == juce::AudioProcessor::doublePrecision
                                           ? juce::AudioProcessor::singlePrecision
                                           : juce::AudioProcessor::doublePrecision);
    rig.processor->setProcessingPrecision (row.processorPrecision);
    // The processor is switched to offline rendering so that the check on the engine's own flag
    // means something: it must stay false although the processor's is true.
    rig.processor->setNonRealtime (true);

    rig.processor->prepareToPlay (48000.0, 256);

    // The precision is checked as it was during the engine's prepareToPlay and again afterwards,
    // so setting it too late would fail the first check even if the second passed.
    EXPECT_EQ (rig.engine.precisionWhenPrepared, row.expectedEnginePrecision);
    EXPECT_EQ (rig.engine.getProcessingPrecision(), row.expectedEnginePrecision);
    EXPECT_FALSE (rig.engine.isNonRealtime());
    EXPECT_EQ (rig.engine.getSampleRate(), 48000.0);
    EXPECT_EQ (rig.engine.getBlockSize(), 256);
}

const PrecisionCase precisionCases[] = {
    { "DoubleForAnEngineWithDoubles", juce::AudioProcessor::doublePrecision, true,
      juce::AudioProcessor::doublePrecision },
    { "SingleForAnEngineWithoutDoubles", juce::AudioProcessor::doublePrecision, false,
      juce::AudioProcessor::singlePrecision },
    { "SingleWhenTheProcessorIsSingle", juce::AudioProcessor::singlePrecision, true,
      juce::AudioProcessor::singlePrecision },
};

// The generator turns the row's name into the test's suffix. gtest needs these suffixes to be
// unique and made of letters, digits and underscores, so a new row's name must be a plain
// identifier.
INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorPrecision, testing::ValuesIn (precisionCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (WrapperProcessorPreparation, PreparingTwiceReleasesAndPreparesTwice)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    rig.log->clear();

    rig.processor->prepareToPlay (44100.0, 512);
    rig.processor->prepareToPlay (48000.0, 256);

    // The release comes first even when nothing was prepared before. No layout question appears
    // between the calls because engine and processor already have the same stereo output.
    EXPECT_EQ (engineCalls (*rig.log), (std::vector<std::string>{"releaseResources()", prepareCall (44100.0, 512),
                                                                 "releaseResources()", prepareCall (48000.0, 256)}));
}

TEST (WrapperProcessorPreparation, AnEngineThatRefusesTheLayoutIsStillPreparedWithItsOwn)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    // The engine is moved to mono while it still accepts layouts; the refusal installed on the
    // next line would stop this step too.
    ASSERT_TRUE (rig.engine.setBusesLayout (outputLayout ({AudioChannelSet::mono()})));
    rig.engine.acceptsLayout = [] (const BusesLayout&) { return false; };
    rig.log->clear();

    rig.processor->prepareToPlay (48000.0, 256);

    // The processor's stereo layout is offered once and refused, and the engine is prepared all
    // the same. The check after this one shows that it kept its mono bus.
    EXPECT_EQ (engineCalls (*rig.log),
               (std::vector<std::string>{"releaseResources()", "canApplyBusesLayout(in[] out[Stereo])",
                                         prepareCall (48000.0, 256)}));
    EXPECT_EQ (rig.engine.getBusesLayout(), outputLayout ({AudioChannelSet::mono()}));
}

//==============================================================================
struct AlignmentCase
{
    const char* name;
    int inputs; // of the engine as created, so of the processor
    int outputs;
    // For an engine created with 3 outputs, a change of -2 leaves it 1, and preparation then has 2
    // to add back.
    int engineInputChange; // buses the engine added (> 0) or removed (< 0) since
    int engineOutputChange;
    std::vector<bool> additionAnswers; // the engine's answers, in turn; past the end it refuses
    std::vector<bool> removalAnswers;
    // An empty list means that preparation must not ask about bus counts at all.
    std::vector<std::string> expectedQuestions; // bus-count questions the engine is asked, in order
    int expectedEngineInputs;
    int expectedEngineOutputs;
};

class WrapperProcessorBusAlignment : public testing::TestWithParam<AlignmentCase>
{
};

// The engine is pulled away from the processor's bus counts, given scripted answers, and then
// prepared. The processor's own counts are the target and must not move, whatever the engine
// answers.
TEST_P (WrapperProcessorBusAlignment, PreparationBringsTheEngineBusCountsToTheProcessors)
{
    const auto& row = GetParam();
    // The processor takes its buses from the engine as created, so these counts are the starting
    // point of both sides.
    BusesProperties buses;

    for (int i = 0; i < row.inputs; ++i)
        buses.addBus (true, "In " + juce::String (i + 1), AudioChannelSet::stereo(), true);

    for (int i = 0; i < row.outputs; ++i)
        buses.addBus (false, "Out " + juce::String (i + 1), AudioChannelSet::stereo(), true);

    WrappedFakeEngine rig (buses);

    for (const bool isInput : {true, false})
    {
        const int change = isInput ? row.engineInputChange : row.engineOutputChange;

        // At most one of these two loops runs. A change of 2 gives two additions and no removals,
        // -2 gives the reverse, and 0 skips both.
        for (int i = 0; i < change; ++i)
            ASSERT_TRUE (rig.engine.addBus (isInput));

        for (int i = 0; i < -change; ++i)
            ASSERT_TRUE (rig.engine.removeBus (isInput));
    }

    // The scripts are installed only after the setup above; earlier, the setup's own additions and
    // removals would have used up the answers or been refused.
    rig.engine.acceptsBusAddition = answersInTurn (row.additionAnswers);
    rig.engine.acceptsBusRemoval = answersInTurn (row.removalAnswers);
    rig.log->clear();

    rig.processor->prepareToPlay (48000.0, 256);

    // This compares order and number of the questions, so a retry after a refusal or outputs
    // handled before inputs would both show up.
    EXPECT_EQ (callsStartingWith (*rig.log, {"canAddBus", "canRemoveBus"}), row.expectedQuestions);
    EXPECT_EQ (rig.engine.getBusCount (true), row.expectedEngineInputs);
    EXPECT_EQ (rig.engine.getBusCount (false), row.expectedEngineOutputs);
    EXPECT_EQ (rig.processor->getBusCount (true), row.inputs);
    EXPECT_EQ (rig.processor->getBusCount (false), row.outputs);

    // Whatever the engine refused, it is prepared.
    ASSERT_FALSE (rig.log->empty());
    // Preparation has to be the last entry in the log, which also rules out bus changes after the
    // engine was prepared.
    EXPECT_EQ (rig.log->back().text, prepareCall (48000.0, 256));
}

// These texts are defined above the table because namespace-scope objects in one source file are
// initialised in order, and the rows copy the strings.
const std::string addInput = "canAddBus(input)";
const std::string addOutput = "canAddBus(output)";
const std::string removeInput = "canRemoveBus(input)";
const std::string removeOutput = "canRemoveBus(output)";

// The number of attempts follows from the difference at the start. In
// ARefusedAdditionDoesNotEndTheLoop the engine has 1 output against 3, so it is asked twice; with
// the answers false and true it ends with 2. EqualCountsAskNothing holds willing answers, so that
// a needless question would not go unnoticed.
const AlignmentCase alignmentCases[] = {
    {"EqualCountsAskNothing", 1, 1, 0, 0, {true}, {true}, {}, 1, 1},
    {"EngineWithFewerOutputsGetsTheMissingOnes", 0, 3, 0, -2, {true, true}, {}, {addOutput, addOutput}, 0, 3},
    {"EngineWithMoreOutputsLosesTheExtraOnes", 0, 1, 0, 2, {}, {true, true}, {removeOutput, removeOutput}, 0, 1},
    {"InputsComeBeforeOutputs", 2, 1, -1, 1, {true}, {true}, {addInput, removeOutput}, 2, 1},
    {"InputsComeBeforeOutputsTheOtherWayRound", 1, 2, 1, -1, {true}, {true}, {removeInput, addOutput}, 1, 2},
    {"RefusedAdditionsAreEachTriedOnce", 0, 3, 0, -2, {}, {}, {addOutput, addOutput}, 0, 1},
    {"RefusedRemovalsAreEachTriedOnce", 0, 1, 0, 2, {}, {}, {removeOutput, removeOutput}, 0, 3},
    {"ARefusedAdditionDoesNotEndTheLoop", 0, 3, 0, -2, {false, true}, {}, {addOutput, addOutput}, 0, 2},
    {"ARefusedRemovalDoesNotEndTheLoop", 0, 1, 0, 2, {}, {false, true}, {removeOutput, removeOutput}, 0, 2},
};

INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorBusAlignment, testing::ValuesIn (alignmentCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct SupportCase
{
    const char* name;
    int outputsTheEngineAddedSince; // the processor keeps its single output bus
    BusesLayout layout;
    // What the engine would say if asked. Rows expected to fail on the bus counts have true here,
    // so their false result cannot have come from the engine.
    bool engineAnswer;
    bool expectedResult;
    // Empty where the counts already differ, since the engine must not be asked then.
    std::vector<std::string> expectedQuestions;
};

class WrapperProcessorLayoutSupport : public testing::TestWithParam<SupportCase>
{
};

TEST_P (WrapperProcessorLayoutSupport, ComparesBusCountsWithTheEngineThenAsksIt)
{
    const auto& row = GetParam();
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());

    // Only the engine gains these buses, which makes its counts differ from the processor's and
    // shows which of the two is compared with the layout.
    for (int i = 0; i < row.outputsTheEngineAddedSince; ++i)
        ASSERT_TRUE (rig.engine.addBus (false));

    rig.engine.acceptsLayout = [answer = row.engineAnswer] (const BusesLayout&) { return answer; };
    rig.log->clear();

    EXPECT_EQ (rig.processor->isBusesLayoutSupported (row.layout), row.expectedResult);
    // Questions about applying a layout are collected too, though no row expects one: a support
    // query must reach the engine as a support query and not as the check made before a change.
    EXPECT_EQ (callsStartingWith (*rig.log, {"isBusesLayoutSupported", "canApplyBusesLayout"}), row.expectedQuestions);
}

// In CountsOfTheEngineNotOfTheProcessorDecide the engine has 1 + 1 = 2 outputs and the processor
// 1. A layout of two outputs therefore passes the count check and goes to the engine, while in the
// last row a layout of one output is turned down unasked.
const SupportCase supportCases[] = {
    {"MoreOutputBusesThanTheEngine",
     0,
     outputLayout ({AudioChannelSet::stereo(), AudioChannelSet::stereo()}),
     true,
     false,
     {}},
    {"NoOutputBusWhereTheEngineHasOne", 0, outputLayout ({}), true, false, {}},
    {"AnInputBusTheEngineLacks",
     0,
     makeLayout ({AudioChannelSet::stereo()}, {AudioChannelSet::stereo()}),
     true,
     false,
     {}},
    {"SameCountsAndTheEngineAgrees",
     0,
     outputLayout ({AudioChannelSet::mono()}),
     true,
     true,
     {"isBusesLayoutSupported(in[] out[Mono])"}},
    {"SameCountsAndTheEngineRefuses",
     0,
     outputLayout ({AudioChannelSet::stereo()}),
     false,
     false,
     {"isBusesLayoutSupported(in[] out[Stereo])"}},
    {"CountsOfTheEngineNotOfTheProcessorDecide",
     1,
     outputLayout ({AudioChannelSet::stereo(), AudioChannelSet::mono()}),
     true,
     true,
     {"isBusesLayoutSupported(in[] out[Stereo, Mono])"}},
    {"TheProcessorsCountsWhereTheEngineHasOthers", 1, outputLayout ({AudioChannelSet::stereo()}), true, false, {}},
};

INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorLayoutSupport, testing::ValuesIn (supportCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct LayoutChangeCase
{
    const char* name;
    // This may differ from the processor's stereo output, so that a row can tell which side's
    // current layout makes a request a no-op.
    BusesLayout engineLayoutBefore; // the processor starts with one stereo output
    bool engineAccepts;
    BusesLayout requested;
    bool expectedResult;
    // Notifications are already filtered out, so an empty list means the engine was not even
    // asked.
    std::vector<std::string> expectedEngineCalls;
    BusesLayout expectedProcessorLayout;
    BusesLayout expectedEngineLayout;
};

class WrapperProcessorLayoutChange : public testing::TestWithParam<LayoutChangeCase>
{
};

TEST_P (WrapperProcessorLayoutChange, ReachesTheEngineFirstAndTheProcessorOnlyWhenTheEngineTookIt)
{
    const auto& row = GetParam();
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    // The starting layout goes in before the row's answer is installed, because a refusing engine
    // would not take it.
    ASSERT_TRUE (rig.engine.setBusesLayout (row.engineLayoutBefore));
    rig.engine.acceptsLayout = [accepts = row.engineAccepts] (const BusesLayout&) { return accepts; };
    rig.log->clear();

    EXPECT_EQ (rig.processor->setBusesLayout (row.requested), row.expectedResult);

    EXPECT_EQ (engineCalls (*rig.log), row.expectedEngineCalls);
    // Layouts are compared as text so that a failure prints channel sets by name.
    EXPECT_EQ (FakeEngineInstance::layoutText (rig.processor->getBusesLayout()),
               FakeEngineInstance::layoutText (row.expectedProcessorLayout));
    EXPECT_EQ (FakeEngineInstance::layoutText (rig.engine.getBusesLayout()),
               FakeEngineInstance::layoutText (row.expectedEngineLayout));
}

// The tables below use these layouts both as requests and as expected results, so they have to be
// initialised before them.
const auto monoOut = outputLayout ({AudioChannelSet::mono()});
const auto stereoOut = outputLayout ({AudioChannelSet::stereo()});
const auto disabledOut = outputLayout ({AudioChannelSet::disabled()});

// A layout equal to the one already set succeeds in JUCE without further checks. In the first row
// that happens on the processor, so the engine stays mono. In the last it happens on the engine:
// it refuses everything, yet already is mono, so the call succeeds and the processor goes from
// stereo to mono.
const LayoutChangeCase layoutChangeCases[] = {
    {"TheProcessorsCurrentLayoutDoesNotReachTheEngine", monoOut, true, stereoOut, true, {}, stereoOut, monoOut},
    {"ANewLayoutTheEngineAccepts",
     stereoOut,
     true,
     monoOut,
     true,
     {"canApplyBusesLayout(in[] out[Mono])"},
     monoOut,
     monoOut},
    {"ANewLayoutTheEngineRefusesChangesNeither",
     monoOut,
     false,
     disabledOut,
     false,
     {"canApplyBusesLayout(in[] out[Disabled])"},
     stereoOut,
     monoOut},
    {"TheEnginesCurrentLayoutIsTakenWithoutAskingIt", monoOut, false, monoOut, true, {}, monoOut, monoOut},
};

INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorLayoutChange, testing::ValuesIn (layoutChangeCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// A way of changing one side's layout that leaves engine and processor different, and the layout
// both must have after the next preparation.
struct ProcessorOnlyLayoutCase
{
    const char* name;
    BusesProperties engineBuses;
    // It gets both sides because one row has to move the engine and not the processor.
    std::function<void (FakeEngineInstance&, WrapperProcessor&)> change;
    BusesLayout expectedLayout;
};

class WrapperProcessorProcessorOnlyLayout : public testing::TestWithParam<ProcessorOnlyLayoutCase>
{
};

TEST_P (WrapperProcessorProcessorOnlyLayout, TheNextPreparationBringsTheEngineToIt)
{
    const auto& row = GetParam();
    WrappedFakeEngine rig (row.engineBuses);

    row.change (rig.engine, *rig.processor);
    // Without a difference at this point, preparation would have nothing to bring into line and
    // the checks below would pass without testing it.
    ASSERT_NE (rig.engine.getBusesLayout(), rig.processor->getBusesLayout());

    rig.processor->prepareToPlay (48000.0, 256);

    EXPECT_EQ (FakeEngineInstance::layoutText (rig.processor->getBusesLayout()),
               FakeEngineInstance::layoutText (row.expectedLayout));
    EXPECT_EQ (FakeEngineInstance::layoutText (rig.engine.getBusesLayout()),
               FakeEngineInstance::layoutText (row.expectedLayout));
}

const ProcessorOnlyLayoutCase processorOnlyLayoutCases[] = {
    {"CurrentLayoutSetAgainWhileTheEngineDiffers", FakeEngineInstance::stereoOutput(),
     [] (FakeEngineInstance& engine, WrapperProcessor& processor)
     {
         // A failing ASSERT returns only from this lambda and not from the test, which goes on to
         // its own checks. The lambda must return void for the macro to compile.
         ASSERT_TRUE (engine.setBusesLayout (monoOut));
         // Setting the layout the processor already has returns early, so the engine keeps its
         // mono bus until preparation.
         ASSERT_TRUE (processor.setBusesLayout (processor.getBusesLayout()));
     },
     stereoOut},
    // JUCE's single-bus change, as the preferred channel configuration and a bus activation make it.
    {"SingleBusLayoutChange", FakeEngineInstance::stereoOutput(),
     [] (FakeEngineInstance&, WrapperProcessor& processor)
     { ASSERT_TRUE (processor.setChannelLayoutOfBus (false, 0, AudioChannelSet::mono())); },
     monoOut},
    // As JUCE's VST3 component applies the plug-in's preferred channel configuration at construction.
    {"PreferredChannelConfiguration", BusesProperties().withOutput ("Main Out", AudioChannelSet::mono(), true),
     [] (FakeEngineInstance&, WrapperProcessor& processor) { processor.setPlayConfigDetails (0, 2, 44100.0, 1024); },
     stereoOut},
};

INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorProcessorOnlyLayout, testing::ValuesIn (processorOnlyLayoutCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct BusCountCase
{
    const char* name;
    bool isInput;
    bool adding;
    std::vector<bool> engineAnswers; // asked by the processor's canAddBus/canRemoveBus, then by the engine's own
    // Rows that remove a bus fill this in only because the aggregate needs a value in this place;
    // the bus is not used there.
    BusProperties engineNewBus;
    bool expectedResult;
    std::vector<std::string> expectedBuses; // of both, in the changed direction
};

class WrapperProcessorBusCountChange : public testing::TestWithParam<BusCountCase>
{
};

// One list is checked against both sides, so the name, default layout, current layout and
// enabled-by-default flag of each bus have to agree between engine and processor, after a refusal
// as much as after a success.
TEST_P (WrapperProcessorBusCountChange, ChangesTheEngineFirstAndCopiesItsNewBus)
{
    const auto& row = GetParam();
    WrappedFakeEngine rig (BusesProperties()
                               .withInput ("In", AudioChannelSet::stereo(), true)
                               .withOutput ("Out", AudioChannelSet::stereo(), true));
    (row.isInput ? rig.engine.newInputBus : rig.engine.newOutputBus) = row.engineNewBus;
    (row.adding ? rig.engine.acceptsBusAddition : rig.engine.acceptsBusRemoval) = answersInTurn (row.engineAnswers);

    // The change is requested on the processor alone; whatever happens to the engine's buses comes
    // from there.
    EXPECT_EQ (row.adding ? rig.processor->addBus (row.isInput) : rig.processor->removeBus (row.isInput),
               row.expectedResult);

    EXPECT_EQ (FakeEngineInstance::busesText (*rig.processor, row.isInput), row.expectedBuses);
    EXPECT_EQ (FakeEngineInstance::busesText (rig.engine, row.isInput), row.expectedBuses);
}

// The default layout is stereo, but a bus that is not enabled by default starts with its current
// layout disabled, which is why the expected text shows both.
const BusProperties auxDisabledByDefault{"Aux", AudioChannelSet::stereo(), false};
const BusProperties sideEnabledByDefault{"Side", AudioChannelSet::mono(), true};

// With {true, false} the processor's question is answered yes and the engine's own is answered no,
// so the change fails at the engine and the processor must not go ahead by itself. With {false} it
// ends at the first question. The accepted removal takes away the only output, hence the empty
// list.
const BusCountCase busCountCases[] = {
    {"AddedOutputDisabledByDefaultLikeTheEngines",
     false,
     true,
     {true, true},
     auxDisabledByDefault,
     true,
     {"Out | default Stereo | current Stereo | enabled by default",
      "Aux | default Stereo | current Disabled | disabled by default"}},
    {"AddedInputEnabledByDefaultLikeTheEngines",
     true,
     true,
     {true, true},
     sideEnabledByDefault,
     true,
     {"In | default Stereo | current Stereo | enabled by default",
      "Side | default Mono | current Mono | enabled by default"}},
    {"AdditionTheEngineRefusesChangesNeither",
     false,
     true,
     {true, false},
     auxDisabledByDefault,
     false,
     {"Out | default Stereo | current Stereo | enabled by default"}},
    {"AdditionTheEngineCannotMakeChangesNeither",
     false,
     true,
     {false},
     auxDisabledByDefault,
     false,
     {"Out | default Stereo | current Stereo | enabled by default"}},
    {"RemovalTheEngineAccepts", false, false, {true, true}, auxDisabledByDefault, true, {}},
    {"RemovalTheEngineRefusesChangesNeither",
     true,
     false,
     {true, false},
     sideEnabledByDefault,
     false,
     {"In | default Stereo | current Stereo | enabled by default"}},
};

INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorBusCountChange, testing::ValuesIn (busCountCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (WrapperProcessorBusCountChange, ANewBusTakesTheEnginesEnabledByDefaultFlagNotItsCurrentState)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    rig.engine.newOutputBus = auxDisabledByDefault;
    // The engine switches its new bus on as soon as the bus count changes, so by the time the
    // processor copies the bus, its current state and its default flag disagree.
    rig.engine.onBusCountChanged = [&engine = rig.engine] { engine.enableAllBuses(); };

    ASSERT_TRUE (rig.processor->addBus (false));

    // The engine's bus is current Stereo though disabled by default, and this proves the callback
    // ran. The processor's copy must be Disabled, which it can be only if it went by the flag.
    EXPECT_EQ (FakeEngineInstance::busesText (rig.engine, false).back(),
               "Aux | default Stereo | current Stereo | disabled by default");
    EXPECT_EQ (FakeEngineInstance::busesText (*rig.processor, false).back(),
               "Aux | default Stereo | current Disabled | disabled by default");
}

//==============================================================================
struct ProcessingCase
{
    const char* name;
    // Selects which of the two buffers the test inspects; it must match the buffer that the row's
    // call passes on.
    bool doublePrecision;
    bool engineHasOwnBypass;
    // Each call receives both buffers and uses one, so that float and double rows fit the same
    // signature.
    std::function<void (WrapperProcessor&, juce::AudioBuffer<float>&, juce::AudioBuffer<double>&, juce::MidiBuffer&)>
        call;
    FakeEngineInstance::Processing expected;
    bool hostHearsSilence; ///< the processor cleared what the engine left in the buffer
};

class WrapperProcessorProcessing : public testing::TestWithParam<ProcessingCase>
{
};

// The comparison is exact, which suits the values used here: 0 and 0.5 have exact representations
// in float and double. A buffer without channels or samples counts as holding only the value.
template <typename Sample> bool holdsOnly (const juce::AudioBuffer<Sample>& buffer, Sample value)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (channel, i) != value)
                return false;
    return true;
}

TEST_P (WrapperProcessorProcessing, HandsTheHostsOwnBufferAndMidiObjectsToTheEngine)
{
    const auto& row = GetParam();
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    // The engine's bypass is decided before preparation, so the processor can find it at any point
    // from there on.
    rig.engine.hasOwnBypass = row.engineHasOwnBypass;
    rig.processor->prepareToPlay (48000.0, 256);
    // What the fake "renders": it leaves the buffers as they are.
    juce::AudioBuffer<float> floatBuffer (2, 256);
    juce::AudioBuffer<double> doubleBuffer (2, 256);
    for (int channel = 0; channel < 2; ++channel)
    {
        // A value other than zero is needed to tell a buffer the processor cleared from one it
        // left alone.
        juce::FloatVectorOperations::fill (floatBuffer.getWritePointer (channel), 0.5f, 256);
        juce::FloatVectorOperations::fill (doubleBuffer.getWritePointer (channel), 0.5, 256);
    }
    juce::MidiBuffer midi;
    // One note at sample 10, well inside the block of 256, is enough to show below that the events
    // were neither removed nor added to.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 10);

    row.call (*rig.processor, floatBuffer, doubleBuffer, midi);

    // Exactly one processing call is allowed, so a bypassed block cannot be both played and
    // bypassed in the engine.
    EXPECT_EQ (rig.engine.processingCount, 1);
    EXPECT_EQ (rig.engine.lastProcessing, row.expected);
    // Addresses are compared, not contents: a copy with equal samples would fail. The cast gives
    // both branches of the conditional a common pointer type.
    EXPECT_EQ (rig.engine.lastBuffer, row.doublePrecision ? static_cast<const void*> (&doubleBuffer) : &floatBuffer);
    EXPECT_EQ (rig.engine.lastMidi, &midi);
    EXPECT_EQ (midi.getNumEvents(), 1) << "the block's MIDI reached the engine untouched";
    if (row.doublePrecision)
        EXPECT_TRUE (holdsOnly (doubleBuffer, row.hostHearsSilence ? 0.0 : 0.5));
    else
        EXPECT_TRUE (holdsOnly (floatBuffer, row.hostHearsSilence ? 0.0f : 0.5f));
}

using Processing = FakeEngineInstance::Processing;

// An engine with a bypass of its own is bypassed through it; any other plays the bypassed block, so
// that it hears the block's MIDI, and the processor clears what it rendered.
const ProcessingCase processingCases[] = {
    { "ProcessBlockFloat", false, false, [] (WrapperProcessor& p, auto& f, auto&, auto& m) { p.processBlock (f, m); },
      Processing::floatBlock, false },
    { "ProcessBlockDouble", true, false, [] (WrapperProcessor& p, auto&, auto& d, auto& m) { p.processBlock (d, m); },
      Processing::doubleBlock, false },
    { "ProcessBlockBypassedFloatWithTheEnginesBypass", false, true,
      [] (WrapperProcessor& p, auto& f, auto&, auto& m) { p.processBlockBypassed (f, m); },
      Processing::floatBlockBypassed, false },
    { "ProcessBlockBypassedDoubleWithTheEnginesBypass", true, true,
      [] (WrapperProcessor& p, auto&, auto& d, auto& m) { p.processBlockBypassed (d, m); },
      Processing::doubleBlockBypassed, false },
    { "ProcessBlockBypassedFloatWithoutOne", false, false,
      [] (WrapperProcessor& p, auto& f, auto&, auto& m) { p.processBlockBypassed (f, m); }, Processing::floatBlock,
      true },
    { "ProcessBlockBypassedDoubleWithoutOne", true, false,
      [] (WrapperProcessor& p, auto&, auto& d, auto& m) { p.processBlockBypassed (d, m); }, Processing::doubleBlock,
      true },
};

INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorProcessing, testing::ValuesIn (processingCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (WrapperProcessorProcessing, ReleaseResourcesReleasesTheEngine)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    rig.processor->prepareToPlay (48000.0, 256);
    // Preparation releases the engine too, so without clearing the log the call expected below
    // could not be told from that one.
    rig.log->clear();

    rig.processor->releaseResources();

    EXPECT_EQ (engineCalls (*rig.log), std::vector<std::string>{"releaseResources()"});
}
} // namespace
