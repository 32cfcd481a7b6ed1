// WrapperProcessor around a fake engine instance: construction from the engine's buses, the forwarded
// operations, the relay of the engine's notifications, and destruction.
#include "WrapperProcessor.h"
#include "BusLayouts.h"
#include "fakes/WrappedFakeEngine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using BusesProperties = FakeEngineInstance::BusesProperties;
using BusesLayout = juce::AudioProcessor::BusesLayout;

/** Rows print as their names in gtest's messages. */
template <typename Case, typename = decltype (std::declval<const Case&>().name)>
std::ostream& operator<< (std::ostream& os, const Case& row)
{
    // The second template argument drops this overload for a type without a name member, so it
    // joins in just for the row types of this file.
    return os << row.name;
}

//==============================================================================
struct ConstructionCase
{
    // Becomes the last part of the gtest name, so it must be unique within its table and hold
    // nothing but letters, digits and underscores.
    const char* name;
    BusesProperties engineBuses;
    // Empty for a row that leaves the engine as it was built; the test checks for that before
    // calling it.
    std::function<void (FakeEngineInstance&)> engineChangeSince; // what the engine did after creating its buses
    // One text per bus in bus order: name, default layout, current layout, then the flag. An empty
    // list means the processor must have no bus on that side.
    std::vector<std::string> expectedInputs;
    std::vector<std::string> expectedOutputs;
};

class WrapperProcessorConstruction : public testing::TestWithParam<ConstructionCase>
{
};

TEST_P (WrapperProcessorConstruction, CopiesTheEngineBusesAsTheyWereCreated)
{
    const auto& row = GetParam();
    // The engine is built apart from the rig so that a row can change it while no processor wraps
    // it yet.
    auto fake = std::make_unique<FakeEngineInstance> (row.engineBuses);

    // Has to come before the rig is built, because the rows with a change ask what the processor's
    // constructor reads from an engine already altered. An ASSERT_TRUE that fails inside the row's
    // function marks the test as failed and leaves that function, not this body.
    if (row.engineChangeSince)
        row.engineChangeSince (*fake);

    // Taken after the row's change and before wrapping, so the closing comparison sees just what
    // the processor's construction did to the engine. The second argument picks the inputs when
    // true and the outputs when false.
    const auto engineInputsBefore = FakeEngineInstance::busesText (*fake, true);
    const auto engineOutputsBefore = FakeEngineInstance::busesText (*fake, false);

    // Ownership moves into the rig here. From this point the engine is reached through rig.engine,
    // and fake must no longer be used.
    WrappedFakeEngine rig (std::move (fake));

    // The expected texts describe the buses as declared, not as they stand now. In the Aux row the
    // engine has enabled the bus before wrapping, yet the processor's text must still say "current
    // Disabled | disabled by default".
    EXPECT_EQ (FakeEngineInstance::busesText (*rig.processor, true), row.expectedInputs);
    EXPECT_EQ (FakeEngineInstance::busesText (*rig.processor, false), row.expectedOutputs);

    // Reading the engine's buses leaves them as they were.
    EXPECT_EQ (FakeEngineInstance::busesText (rig.engine, true), engineInputsBefore);
    EXPECT_EQ (FakeEngineInstance::busesText (rig.engine, false), engineOutputsBefore);
}

// A bus declared with false as its last argument reads as "current Disabled" while keeping its
// default layout: Sidechain is declared stereo and off, which gives "default Stereo | current
// Disabled | disabled by default". The two rows with a function change the engine after that
// declaration, and their expected texts still follow the declaration.
const ConstructionCase constructionCases[] = {
    {"NoInputAndOneEnabledStereoOutput",
     FakeEngineInstance::stereoOutput(),
     nullptr,
     {},
     {"Main Out | default Stereo | current Stereo | enabled by default"}},
    {"SeveralBusesKeepTheirOrderNamesLayoutsAndFlags",
     BusesProperties()
         .withInput ("In A", juce::AudioChannelSet::mono(), true)
         .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
         .withOutput ("Out 1", juce::AudioChannelSet::stereo(), true)
         .withOutput ("Out 2", juce::AudioChannelSet::mono(), false)
         .withOutput ("Out 3", juce::AudioChannelSet::create5point1(), true),
     nullptr,
     {"In A | default Mono | current Mono | enabled by default",
      "Sidechain | default Stereo | current Disabled | disabled by default"},
     {"Out 1 | default Stereo | current Stereo | enabled by default",
      "Out 2 | default Mono | current Disabled | disabled by default",
      "Out 3 | default 5.1 Surround | current 5.1 Surround | enabled by default"}},
    {"BusDisabledByDefaultStaysDisabledThoughTheEngineEnabledItSince",
     FakeEngineInstance::stereoOutput().withOutput ("Aux", juce::AudioChannelSet::stereo(), false),
     [] (FakeEngineInstance& engine) { ASSERT_TRUE (engine.enableAllBuses()); },
     {},
     {"Main Out | default Stereo | current Stereo | enabled by default",
      "Aux | default Stereo | current Disabled | disabled by default"}},
    {"CurrentLayoutOfTheEngineIsNotCopied",
     FakeEngineInstance::stereoOutput(),
     [] (FakeEngineInstance& engine)
     { ASSERT_TRUE (engine.setBusesLayout (outputLayout ({juce::AudioChannelSet::mono()}))); },
     {},
     {"Main Out | default Stereo | current Stereo | enabled by default"}},
    {"EngineWithoutBuses", BusesProperties(), nullptr, {}, {}},
};

// The function replaces gtest's running number by the row's name, so a test is listed as
// Cases/WrapperProcessorConstruction.CopiesTheEngineBusesAsTheyWereCreated/EngineWithoutBuses.
INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorConstruction, testing::ValuesIn (constructionCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// Can share its suite name with the fixture above because the instantiated suite carries the
// prefix "Cases/". Under one and the same name gtest would reject the mix of two fixture classes.
TEST (WrapperProcessorConstruction, RegistersWithTheEngineOnceAndNothingElse)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    // The conversion to the listener base may shift the address when a class has several bases, so
    // the expected text is made from the converted pointer, the one an engine's addListener
    // receives.
    const juce::AudioProcessorListener* processorAsListener = rig.processor.get();

    // The log is not cleared first, as the point is what construction itself calls. Comparing the
    // whole list makes a second registration, or any other logged call, fail.
    EXPECT_EQ (rig.engine.callTexts(),
               std::vector<std::string>{"addListener(" + FakeEngineInstance::addressText (processorAsListener) + ")"});
}

//==============================================================================
// Objects handed through the forwarded operations; they outlive every processor of this file.
class SilentListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

class SilentPlayHead : public juce::AudioPlayHead
{
public:
    // Gives an empty position. The tests compare the address of this object and do not ask it for
    // a position.
    juce::Optional<PositionInfo> getPosition() const override { return {}; }
};

// Both probes live at namespace scope so that their addresses stay the same for the whole run:
// forwardedCases() writes them into the expected texts, and the row's call passes the same objects
// later.
SilentListener probeListener;
SilentPlayHead probePlayHead;

// Beware of passing a string literal to text(): the conversion from pointer to bool is a standard
// one and wins over the user-defined conversion to juce::String, so the answer would be "true".
// The rows pass results that already have one of the overloads' types.
std::string text (bool value)
{
    return value ? "true" : "false";
}
std::string text (int value)
{
    return std::to_string (value);
}
std::string text (float value)
{
    // std::to_string writes six decimals, so 0.375f becomes "0.375000". Rows with a fractional
    // answer therefore build their expected text with the same function instead of a literal.
    return std::to_string (value);
}
std::string text (double value)
{
    return std::to_string (value);
}
std::string text (const juce::String& value)
{
    return value.toStdString();
}

//==============================================================================
// NOTE: read through GCC's C++ ABI, which mingw-w64 follows: a pointer to a virtual member function
// holds one plus the function's byte offset in the virtual table, an object's first word points at
// its class's table, and the virtual functions a class adds come after every slot of its base.

constexpr std::size_t notVirtual = std::numeric_limits<std::size_t>::max();

/** The virtual-table slot of a member function; notVirtual for one that is not virtual. */
template <typename MemberFunction> std::size_t slotOf (MemberFunction function)
{
    // Stops the build under an ABI whose member pointers have another size, where the decoding
    // below would read something else.
    static_assert (sizeof (MemberFunction) == 2 * sizeof (std::ptrdiff_t), "a pointer and an adjustment");
    std::ptrdiff_t words[2];
    // Copies the bytes because a member pointer cannot be cast to an integer. Only the first word
    // is used below.
    std::memcpy (words, &function, sizeof (words));
    // An even first word is a plain function address, or zero for a null member pointer; neither
    // names a slot.
    if ((words[0] & 1) == 0)
        return notVirtual;
    // With pointers of 8 bytes, a first word of 17 means byte offset 16, which is slot 2.
    return static_cast<std::size_t> (words[0] - 1) / sizeof (void*);
}

/** The virtual table a processor's juce::AudioProcessor part points at. */
const void* const* virtualTableOf (const juce::AudioProcessor& processor)
{
    // The parameter is a reference to the base, so a WrapperProcessor is first converted to its
    // juce::AudioProcessor part, and the word copied is that part's table pointer. Slots from
    // slotOf can then index tables of different classes alike.
    const void* const* table = nullptr;
    std::memcpy (&table, &processor, sizeof (table));
    return table;
}

/** A processor that overrides only what juce::AudioProcessor leaves pure, so every other slot of its
    table holds JUCE's own implementation. */
class BareProcessor : public juce::AudioProcessor
{
public:
    using juce::AudioProcessor::applyBusLayouts; // protected in JUCE; named in the table below

    // What these overrides answer is of no account: the tests read this class's virtual table and
    // do not call its operations. They exist because the class could not be instantiated while one
    // of them stayed pure.
    const juce::String getName() const override { return {}; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

/** Tells apart the slots of a destructor, which has no member pointer. */
class BareProcessorWithDestructor : public BareProcessor
{
public:
    // A derived class has a destructor of its own, so the table of this class differs from
    // BareProcessor's in the destructor's slots and nowhere else. otherOperations() finds those
    // slots by that difference.
    ~BareProcessorWithDestructor() override {}
};

/** Names JUCE's private, no longer used virtual operation, which has no member pointer otherwise. */
class BareProcessorThatKnowsSilence : public BareProcessor
{
public:
    // C++ lets a class override a private virtual function. The override takes the slot of the
    // function it replaces, and being public here it can be named in a member pointer, which
    // yields that slot.
    bool silenceInProducesSilenceOut() const override { return true; }
};

/** The first slot after juce::AudioProcessor's, so the number of its slots. */
class BareProcessorWithNewOperation : public BareProcessor
{
public:
    // Lands directly behind the inherited slots: if the base filled slots 0 to 9, this would be
    // slot 10, which is also their number. BareProcessor must therefore declare no new virtual
    // function, or it would be counted as one of JUCE's.
    virtual void newOperation() {}
};

struct ForwardedCase
{
    const char* name;
    // Used by the coverage test alone, which matches it with the processor's real table; the
    // forwarding test goes by the call.
    std::size_t slot;                                    // of the operation in the processor's virtual table
    std::function<std::string (WrapperProcessor&)> call; // calls the operation, answers its result as text
    // The complete log after the call, arguments included, so a changed argument or an extra
    // engine call fails the row.
    std::string expectedEngineCall;
    // Empty for an operation that returns nothing; such a row rests on the logged call.
    std::string expectedResult;
};

class WrapperProcessorForwarding : public testing::TestWithParam<ForwardedCase>
{
};

TEST_P (WrapperProcessorForwarding, CallsTheSameOperationOnTheEngineOnceAndReturnsItsAnswer)
{
    const auto& row = GetParam();
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    // Drops the addListener entry that construction leaves, which would otherwise stand ahead of
    // the call under test.
    rig.log->clear();

    const auto result = row.call (*rig.processor);

    // A list with a single entry checks three things at once: the call arrived, it arrived once,
    // and it brought no other logged call with it.
    EXPECT_EQ (rig.engine.callTexts(), std::vector<std::string>{row.expectedEngineCall});
    EXPECT_EQ (result, row.expectedResult);
}

// The fake's answers differ from JUCE's own defaults, so an operation left to JUCE fails its row.
std::vector<ForwardedCase> forwardedCases()
{
    using W = WrapperProcessor;

    // Arguments differ within a row so that mixing them up shows: getParameterName (3, 8) must
    // give "Name 3/8", and swapped arguments would give "Name 8/3". The casts to a member pointer
    // type choose between the overloads with and without a length, which occupy separate slots and
    // need a row each. A row needs a slot that no other row and no entry of otherOperations()
    // uses.
    return {
        { "getName", slotOf (&W::getName), [] (W& p) { return text (p.getName()); }, "getName()", "Fake engine" },
        { "canAddBus", slotOf (&W::canAddBus), [] (W& p) { return text (p.canAddBus (true)); }, "canAddBus(input)",
          "true" },
        { "canRemoveBus", slotOf (&W::canRemoveBus), [] (W& p) { return text (p.canRemoveBus (false)); },
          "canRemoveBus(output)", "true" },
        { "supportsDoublePrecisionProcessing", slotOf (&W::supportsDoublePrecisionProcessing),
          [] (W& p) { return text (p.supportsDoublePrecisionProcessing()); }, "supportsDoublePrecisionProcessing()",
          "true" },
        { "getTailLengthSeconds", slotOf (&W::getTailLengthSeconds),
          [] (W& p) { return text (p.getTailLengthSeconds()); }, "getTailLengthSeconds()", text (2.5) },
        { "acceptsMidi", slotOf (&W::acceptsMidi), [] (W& p) { return text (p.acceptsMidi()); }, "acceptsMidi()",
          "true" },
        { "producesMidi", slotOf (&W::producesMidi), [] (W& p) { return text (p.producesMidi()); }, "producesMidi()",
          "true" },
        { "supportsMPE", slotOf (&W::supportsMPE), [] (W& p) { return text (p.supportsMPE()); }, "supportsMPE()",
          "true" },
        { "isMidiEffect", slotOf (&W::isMidiEffect), [] (W& p) { return text (p.isMidiEffect()); }, "isMidiEffect()",
          "true" },
        { "reset", slotOf (&W::reset),
          [] (W& p)
          {
              p.reset();
              return std::string();
          },
          "reset()", "" },
        { "hasEditor", slotOf (&W::hasEditor), [] (W& p) { return text (p.hasEditor()); }, "hasEditor()", "true" },
        { "refreshParameterList", slotOf (&W::refreshParameterList),
          [] (W& p)
          {
              p.refreshParameterList();
              return std::string();
          },
          "refreshParameterList()", "" },

        { "getNumPrograms", slotOf (&W::getNumPrograms), [] (W& p) { return text (p.getNumPrograms()); },
          "getNumPrograms()", "7" },
        { "getCurrentProgram", slotOf (&W::getCurrentProgram), [] (W& p) { return text (p.getCurrentProgram()); },
          "getCurrentProgram()", "3" },
        { "setCurrentProgram", slotOf (&W::setCurrentProgram),
          [] (W& p)
          {
              p.setCurrentProgram (4);
              return std::string();
          },
          "setCurrentProgram(4)", "" },
        { "getProgramName", slotOf (&W::getProgramName), [] (W& p) { return text (p.getProgramName (6)); },
          "getProgramName(6)", "Program 6" },
        { "changeProgramName", slotOf (&W::changeProgramName),
          [] (W& p)
          {
              p.changeProgramName (2, "New name");
              return std::string();
          },
          "changeProgramName(2, New name)", "" },

        { "getStateInformation", slotOf (&W::getStateInformation),
          [] (W& p)
          {
              // The block starts empty, so the text returned is what the engine wrote into it. The
              // bank and the program answer with different words, which reveals a forward that
              // reaches the wrong one of the two.
              juce::MemoryBlock state;
              p.getStateInformation (state);
              return state.toString().toStdString();
          },
          "getStateInformation()", "engine bank" },
        { "getCurrentProgramStateInformation", slotOf (&W::getCurrentProgramStateInformation),
          [] (W& p)
          {
              juce::MemoryBlock state;
              p.getCurrentProgramStateInformation (state);
              return state.toString().toStdString();
          },
          "getCurrentProgramStateInformation()", "engine program" },
        { "setStateInformation", slotOf (&W::setStateInformation),
          [] (W& p)
          {
              // The size 4 covers the letters of "bank" without the terminating zero.
              p.setStateInformation ("bank", 4);
              return std::string();
          },
          "setStateInformation(bank, 4)", "" },
        { "setCurrentProgramStateInformation", slotOf (&W::setCurrentProgramStateInformation),
          [] (W& p)
          {
              // The size is one less than the text's length on purpose: the engine must log "pro",
              // which shows that the size given is passed on and not measured from the data.
              p.setCurrentProgramStateInformation ("prog", 3);
              return std::string();
          },
          "setCurrentProgramStateInformation(pro, 3)", "" },

        { "numChannelsChanged", slotOf (&W::numChannelsChanged),
          [] (W& p)
          {
              p.numChannelsChanged();
              return std::string();
          },
          "numChannelsChanged()", "" },
        { "numBusesChanged", slotOf (&W::numBusesChanged),
          [] (W& p)
          {
              p.numBusesChanged();
              return std::string();
          },
          "numBusesChanged()", "" },
        { "processorLayoutsChanged", slotOf (&W::processorLayoutsChanged),
          [] (W& p)
          {
              p.processorLayoutsChanged();
              return std::string();
          },
          "processorLayoutsChanged()", "" },

        { "addListener", slotOf (&W::addListener),
          [] (W& p)
          {
              // The expected text holds the probe's own address, so the processor must hand over
              // the caller's listener itself and not itself or some go-between.
              p.addListener (&probeListener);
              return std::string();
          },
          "addListener(" + FakeEngineInstance::addressText (&probeListener) + ")", "" },
        { "removeListener", slotOf (&W::removeListener),
          [] (W& p)
          {
              // The listener was never added, since each row gets a new rig; the removal has to
              // reach the engine all the same.
              p.removeListener (&probeListener);
              return std::string();
          },
          "removeListener(" + FakeEngineInstance::addressText (&probeListener) + ")", "" },
        { "setPlayHead", slotOf (&W::setPlayHead),
          [] (W& p)
          {
              p.setPlayHead (&probePlayHead);
              return std::string();
          },
          "setPlayHead(" + FakeEngineInstance::addressText (&probePlayHead) + ")", "" },

        { "getNumParameters", slotOf (&W::getNumParameters), [] (W& p) { return text (p.getNumParameters()); },
          "getNumParameters()", "5" },
        { "getParameterNameWithLength", slotOf (static_cast<juce::String (W::*) (int, int)> (&W::getParameterName)),
          [] (W& p) { return text (p.getParameterName (3, 8)); }, "getParameterName(3, 8)", "Name 3/8" },
        { "getParameterName", slotOf (static_cast<const juce::String (W::*) (int)> (&W::getParameterName)),
          [] (W& p) { return text (p.getParameterName (3)); }, "getParameterName(3)", "Name 3" },
        { "getParameterID", slotOf (&W::getParameterID), [] (W& p) { return text (p.getParameterID (4)); },
          "getParameterID(4)", "id 4" },
        { "getParameter", slotOf (&W::getParameter), [] (W& p) { return text (p.getParameter (2)); }, "getParameter(2)",
          text (0.375f) },
        { "getParameterTextWithLength", slotOf (static_cast<juce::String (W::*) (int, int)> (&W::getParameterText)),
          [] (W& p) { return text (p.getParameterText (1, 4)); }, "getParameterText(1, 4)", "Text 1/4" },
        { "getParameterText", slotOf (static_cast<const juce::String (W::*) (int)> (&W::getParameterText)),
          [] (W& p) { return text (p.getParameterText (1)); }, "getParameterText(1)", "Text 1" },
        { "getParameterNumSteps", slotOf (&W::getParameterNumSteps),
          [] (W& p) { return text (p.getParameterNumSteps (2)); }, "getParameterNumSteps(2)", "12" },
        { "getParameterDefaultValue", slotOf (&W::getParameterDefaultValue),
          [] (W& p) { return text (p.getParameterDefaultValue (3)); }, "getParameterDefaultValue(3)", text (0.25f) },
        { "getParameterLabel", slotOf (&W::getParameterLabel), [] (W& p) { return text (p.getParameterLabel (4)); },
          "getParameterLabel(4)", "Label 4" },
        { "isParameterOrientationInverted", slotOf (&W::isParameterOrientationInverted),
          [] (W& p) { return text (p.isParameterOrientationInverted (1)); }, "isParameterOrientationInverted(1)",
          "true" },
        { "setParameter", slotOf (&W::setParameter),
          [] (W& p)
          {
              // 0.75f is exact in binary, so passing it through float and then through text()
              // brings in no rounding.
              p.setParameter (3, 0.75f);
              return std::string();
          },
          "setParameter(3, " + text (0.75f) + ")", "" },
        { "isParameterAutomatable", slotOf (&W::isParameterAutomatable),
          [] (W& p) { return text (p.isParameterAutomatable (2)); }, "isParameterAutomatable(2)", "false" },
        { "isMetaParameter", slotOf (&W::isMetaParameter), [] (W& p) { return text (p.isMetaParameter (0)); },
          "isMetaParameter(0)", "true" },
    };
}

// Calls forwardedCases() for a list of its own; the coverage test builds another one. Both hold
// the same slots and addresses.
INSTANTIATE_TEST_SUITE_P (Operations, WrapperProcessorForwarding, testing::ValuesIn (forwardedCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

/** A virtual operation of juce::AudioProcessor that is no forwarded row, and what the processor does
    with it. */
struct OtherOperation
{
    // Appears in failure messages alone, so it may hold brackets, unlike the names of the
    // parameterized rows.
    const char* name;
    std::size_t slot;
    bool overridden; ///< true: the processor has behaviour of its own; false: it is left to JUCE
};

std::vector<OtherOperation> otherOperations()
{
    using W = WrapperProcessor;
    using B = BareProcessor;
    using Float = juce::AudioBuffer<float>;
    using Double = juce::AudioBuffer<double>;

    // Real objects are needed, because a virtual table is reached through an instance.
    const BareProcessor bare;
    const BareProcessorWithDestructor withDestructor;
    std::vector<OtherOperation> operations;

    // Walks the slots of juce::AudioProcessor and keeps those where the two tables differ. Under
    // this ABI a virtual destructor fills two slots, one for destroying the object and one for
    // destroying and deleting it, so two entries named "destructor" are expected. They count as
    // overridden because WrapperProcessor, like any derived class, has its own destructor.
    for (std::size_t slot = 0; slot < slotOf (&BareProcessorWithNewOperation::newOperation); ++slot)
        if (virtualTableOf (bare)[slot] != virtualTableOf (withDestructor)[slot])
            operations.push_back ({ "destructor", slot, true });

    // NOTE: JUCE 7.0.5 marks the legacy index-based calls [[deprecated]]; naming them is the point here.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const OtherOperation named[] = {
        { "prepareToPlay", slotOf (&W::prepareToPlay), true },
        { "releaseResources", slotOf (&W::releaseResources), true },
        { "processBlock(float)", slotOf (static_cast<void (W::*) (Float&, juce::MidiBuffer&)> (&W::processBlock)),
          true },
        { "processBlock(double)", slotOf (static_cast<void (W::*) (Double&, juce::MidiBuffer&)> (&W::processBlock)),
          true },
        { "processBlockBypassed(float)",
          slotOf (static_cast<void (W::*) (Float&, juce::MidiBuffer&)> (&W::processBlockBypassed)), true },
        { "processBlockBypassed(double)",
          slotOf (static_cast<void (W::*) (Double&, juce::MidiBuffer&)> (&W::processBlockBypassed)), true },
        { "createEditor", slotOf (&W::createEditor), true },
        { "isBusesLayoutSupported", slotOf (&W::isBusesLayoutSupported), true },
        { "canApplyBusesLayout", slotOf (&W::canApplyBusesLayout), true },
        { "canApplyBusCountChange", slotOf (&W::canApplyBusCountChange), true },

        { "getAlternateDisplayNames", slotOf (&B::getAlternateDisplayNames), false },
        { "memoryWarningReceived", slotOf (&B::memoryWarningReceived), false },
        { "getBypassParameter", slotOf (&B::getBypassParameter), false },
        { "setNonRealtime", slotOf (&B::setNonRealtime), false },
        { "getAAXPluginIDForMainBusConfig", slotOf (&B::getAAXPluginIDForMainBusConfig), false },
        { "getResponseCurve", slotOf (&B::getResponseCurve), false },
        { "updateTrackProperties", slotOf (&B::updateTrackProperties), false },
        { "applyBusLayouts", slotOf (&B::applyBusLayouts), false },
        { "isParameterDiscrete", slotOf (&B::isParameterDiscrete), false },
        { "getParameterCategory", slotOf (&B::getParameterCategory), false },
        { "getInputChannelName", slotOf (&B::getInputChannelName), false },
        { "getOutputChannelName", slotOf (&B::getOutputChannelName), false },
        { "isInputChannelStereoPair", slotOf (&B::isInputChannelStereoPair), false },
        { "isOutputChannelStereoPair", slotOf (&B::isOutputChannelStereoPair), false },
        { "silenceInProducesSilenceOut", slotOf (&BareProcessorThatKnowsSilence::silenceInProducesSilenceOut), false },
    };
    // Ends the stretch in which naming deprecated operations is allowed; the code after it is
    // checked for them again.
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    operations.insert (operations.end(), std::begin (named), std::end (named));
    return operations;
}

// Every virtual operation of juce::AudioProcessor is a forwarded row, an operation the processor
// handles itself, or one it leaves to JUCE, and the processor's virtual table overrides exactly the
// first two. An operation the processor stops forwarding, a forward without a row, or an operation
// that a newer JUCE adds fails here.
TEST (WrapperProcessorForwarding, CoversEveryForwardedOperation)
{
    const auto rows = forwardedCases();
    // A deliberate second record of the table's size. Forwarding one more operation means adding
    // its row, raising this number and, if the operation was listed in otherOperations(), taking
    // it out there, as its slot would otherwise carry two names.
    EXPECT_EQ (rows.size(), 41u);

    // Keeps a list per slot, not a single name, so that an operation entered twice is reported
    // instead of silently replacing the earlier entry.
    std::map<std::size_t, std::vector<std::string>> namesBySlot;
    std::map<std::size_t, bool> overriddenBySlot;
    for (const auto& row : rows)
    {
        namesBySlot[row.slot].push_back (std::string ("forwarded ") + row.name);
        // Both maps get an entry for the same slot each time, so a slot found in namesBySlot is
        // also present in overriddenBySlot.
        overriddenBySlot[row.slot] = true;
    }
    for (const auto& other : otherOperations())
    {
        namesBySlot[other.slot].push_back ((other.overridden ? "own " : "left to JUCE ") + std::string (other.name));
        overriddenBySlot[other.slot] = other.overridden;
    }

    const std::size_t slotCount = slotOf (&BareProcessorWithNewOperation::newOperation);
    const BareProcessor bare;
    // The rig supplies a living WrapperProcessor whose table can be read; no operation is called
    // on it here.
    const WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    const auto* processorTable = virtualTableOf (*rig.processor);

    for (std::size_t slot = 0; slot < slotCount; ++slot)
    {
        const auto names = namesBySlot.find (slot);
        if (names == namesBySlot.end())
        {
            // Does not end the test, so one run reports all the slots that lack an entry, as would
            // be the case for several operations added by a newer JUCE.
            ADD_FAILURE() << "slot " << slot
                          << " of juce::AudioProcessor is neither forwarded, nor the processor's own, "
                          << "nor left to JUCE";
            // Needed because names is the end iterator here and must not be dereferenced below.
            continue;
        }
        std::string joined;
        for (const auto& name : names->second)
            joined += (joined.empty() ? "" : ", ") + name;
        // An operation listed as forwarded and as the processor's own gives two names, and the
        // message then reads like "forwarded hasEditor, own hasEditor".
        EXPECT_EQ (names->second.size(), 1u) << "slot " << slot << " is " << joined;

        // Equal addresses mean that the processor inherited the function BareProcessor also has,
        // which is JUCE's. For operations that are pure in JUCE the two classes have separate
        // overrides, so the addresses differ and the slot counts as overridden.
        const bool overridden = processorTable[slot] != virtualTableOf (bare)[slot];
        EXPECT_EQ (overridden, overriddenBySlot[slot])
            << joined << (overridden ? " is overridden by the processor" : " is left to JUCE by the processor");
    }

    // The loop above does not look beyond slotCount, so an entry with a larger slot would go
    // unnoticed there. The map is ordered by slot, which makes its last key the largest.
    // notVirtual is the largest std::size_t, so an entry for an operation that is not virtual ends
    // up here as well.
    EXPECT_LT (namesBySlot.rbegin()->first, slotCount)
        << namesBySlot.rbegin()->second.front() << " is no virtual operation of juce::AudioProcessor";
}

// Only a VST2 engine's loader can say whether it took a state; any other engine's counts as taken.
TEST (WrapperProcessorForwarding, RestoresTheStateOfAnEngineOfAnotherFormatAsTaken)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    rig.log->clear();

    // Must answer true although setStateInformation returns nothing from which success could be
    // told.
    EXPECT_TRUE (rig.processor->restoreState ("bank", 4));
    EXPECT_EQ (rig.engine.callTexts(), std::vector<std::string>{"setStateInformation(bank, 4)"});
}

TEST (WrapperProcessorForwarding, ListenersAndPlayHeadStayOffTheProcessorItself)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());

    rig.processor->setPlayHead (&probePlayHead);

    // The qualified name reads the play head kept in the processor's own JUCE part. It stays null
    // because setPlayHead hands the pointer on without storing it there.
    EXPECT_EQ (rig.processor->juce::AudioProcessor::getPlayHead(), nullptr);
    // Shows that the fake keeps the play head it is given, besides logging the call.
    EXPECT_EQ (rig.engine.getPlayHead(), &probePlayHead);
}

//==============================================================================
/** Records every notification it hears, with its source. */
class RecordingListener : public juce::AudioProcessorListener
{
public:
    struct Notification
    {
        std::string text;
        // Identity is what matters here; the pointer is compared and printed, not followed. It
        // tells the engine's own announcement from the processor's repeat of it, as both have the
        // same text.
        const juce::AudioProcessor* source;

        // Lets EXPECT_EQ compare whole vectors, so number and order of the notifications count
        // too.
        bool operator== (const Notification& other) const { return text == other.text && source == other.source; }
    };

    std::vector<Notification> heard;

    void audioProcessorParameterChanged (juce::AudioProcessor* source, int parameterIndex, float newValue) override
    {
        // The value gets six decimals: index 2 with 0.25f is recorded as "parameterChanged(2,
        // 0.250000)".
        heard.push_back (
            {"parameterChanged(" + std::to_string (parameterIndex) + ", " + std::to_string (newValue) + ")", source});
    }

    void audioProcessorChanged (juce::AudioProcessor* source, const ChangeDetails& details) override
    {
        // The flags come in a fixed order, and all but the last bring a trailing space. A program
        // change alone therefore reads "changed(program )", the very text the ChangeDetails row
        // expects.
        heard.push_back ({std::string ("changed(") + (details.latencyChanged ? "latency " : "") +
                              (details.parameterInfoChanged ? "parameterInfo " : "") +
                              (details.programChanged ? "program " : "") +
                              (details.nonParameterStateChanged ? "nonParameterState" : "") + ")",
                          source});
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* source, int parameterIndex) override
    {
        heard.push_back ({"gestureBegin(" + std::to_string (parameterIndex) + ")", source});
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* source, int parameterIndex) override
    {
        heard.push_back ({"gestureEnd(" + std::to_string (parameterIndex) + ")", source});
    }
};

// gtest finds this function through the namespace of the argument's type. Printing the source's
// address lets a failed comparison show which processor spoke when the texts are equal.
void PrintTo (const RecordingListener::Notification& notification, std::ostream* os)
{
    *os << notification.text << " from " << notification.source;
}

struct RelayCase
{
    const char* name;
    // Starts at the engine and runs the whole way: the engine tells its listeners, among them the
    // processor, which registered during construction.
    std::function<void (FakeEngineInstance&, int index)> announce; // the engine's own announcement
    // Starts at the processor and skips the engine's announcing code, so the source and the index
    // can be chosen freely, even an index the engine does not have.
    std::function<void (WrapperProcessor&, juce::AudioProcessor* source, int index)>
        relay; // the relay operation itself
    // Must use the same value as announce and relay do, 0.25f in the ParameterChange row, since
    // that value is written into the text.
    std::function<std::string (int index)> expectedText;
};

// The order counts: the rows that carry a parameter index come first, because the suite for bad
// indexes takes the first three. A new row with an index belongs ahead of ChangeDetails, and that
// suite's number has to grow with it.
const RelayCase relayCases[] = {
    {"ParameterChange", [] (FakeEngineInstance& e, int i) { e.announceParameterChange (i, 0.25f); },
     [] (WrapperProcessor& p, juce::AudioProcessor* s, int i) { p.audioProcessorParameterChanged (s, i, 0.25f); },
     [] (int i) { return "parameterChanged(" + std::to_string (i) + ", " + std::to_string (0.25f) + ")"; }},
    {"GestureBegin", [] (FakeEngineInstance& e, int i) { e.announceGestureBegin (i); },
     [] (WrapperProcessor& p, juce::AudioProcessor* s, int i) { p.audioProcessorParameterChangeGestureBegin (s, i); },
     [] (int i) { return "gestureBegin(" + std::to_string (i) + ")"; }},
    {"GestureEnd", [] (FakeEngineInstance& e, int i) { e.announceGestureEnd (i); },
     [] (WrapperProcessor& p, juce::AudioProcessor* s, int i) { p.audioProcessorParameterChangeGestureEnd (s, i); },
     [] (int i) { return "gestureEnd(" + std::to_string (i) + ")"; }},
    // Change details carry no index; the index column only tells the rows apart.
    {"ChangeDetails",
     [] (FakeEngineInstance& e, int)
     { e.announceChange (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true)); },
     [] (WrapperProcessor& p, juce::AudioProcessor* s, int)
     { p.audioProcessorChanged (s, juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true)); },
     [] (int) { return std::string ("changed(program )"); }},
};

class WrapperProcessorRelay : public testing::TestWithParam<RelayCase>
{
protected:
    // Members are destroyed in reverse order of declaration, so the rig goes first. Declared after
    // the rig, the listener would be gone while the processor or engine still held its address.
    RecordingListener listener; // outlives the processor and the engine it may sit on
    WrappedFakeEngine rig{FakeEngineInstance::stereoOutput()};
};

TEST_P (WrapperProcessorRelay, AListenerGivenToTheProcessorHearsTheEngineExactlyOnce)
{
    // Goes through the forwarding, so the listener sits on the engine and hears it directly, with
    // the engine as source. Were it put on the processor's own list as well, the relay would give
    // it a second notification with the processor as source.
    rig.processor->addListener (&listener);

    GetParam().announce (rig.engine, 2);

    EXPECT_EQ (listener.heard,
               (std::vector<RecordingListener::Notification>{{GetParam().expectedText (2), &rig.engine}}));
}

TEST_P (WrapperProcessorRelay, TheProcessorReannouncesTheEngineNotificationOnItself)
{
    // Bypasses the forwarding, to reach the processor's own listener list, which the relay talks to.
    rig.processor->juce::AudioProcessor::addListener (&listener);

    // Index 2 lies below the five parameters the fake reports, so the relay lets it through. The
    // notification travels from the engine to the processor and on to the processor's own list,
    // where the source becomes the processor.
    GetParam().announce (rig.engine, 2);

    EXPECT_EQ (listener.heard,
               (std::vector<RecordingListener::Notification>{{GetParam().expectedText (2), rig.processor.get()}}));
}

INSTANTIATE_TEST_SUITE_P (Notifications, WrapperProcessorRelay, testing::ValuesIn (relayCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// A class of its own so that it can be instantiated with fewer rows, while it keeps the listener
// and the rig of its base.
class WrapperProcessorRelayOfIndexes : public WrapperProcessorRelay
{
};

TEST_P (WrapperProcessorRelayOfIndexes, IgnoresAnIndexOutsideTheEngineParameters)
{
    rig.processor->juce::AudioProcessor::addListener (&listener);
    // Set after the processor was built, so the limit that applies is the engine's count at the
    // time of the notification.
    rig.engine.parameterCount = 4;

    // With a count of 4 the valid indexes are 0 to 3. The three values test the first one too
    // high, one further up, and a negative one.
    for (const int index : {4, 5, -1})
        GetParam().relay (*rig.processor, &rig.engine, index);

    // The counterpart that must be heard: without it, an empty list could just as well mean that
    // the listener was never reached.
    GetParam().relay (*rig.processor, &rig.engine, 3);

    // Only the last index lies below the engine's count.
    EXPECT_EQ (listener.heard,
               (std::vector<RecordingListener::Notification>{{GetParam().expectedText (3), rig.processor.get()}}));
}

// Takes the first three rows and leaves out ChangeDetails, which has no index to refuse.
INSTANTIATE_TEST_SUITE_P (Notifications, WrapperProcessorRelayOfIndexes,
                          testing::ValuesIn (std::begin (relayCases), std::begin (relayCases) + 3),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct DestructionCase
{
    const char* name;
    // Brings the processor into the state in which it is destroyed; empty when it is to be
    // destroyed as built.
    std::function<void (WrapperProcessor&)> before;
};

class WrapperProcessorDestruction : public testing::TestWithParam<DestructionCase>
{
};

TEST_P (WrapperProcessorDestruction, ReleasesTheEngineThenDestroysIt)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());

    if (GetParam().before)
        GetParam().before (*rig.processor);

    // Comes after the preparation, so the calls it caused do not mix with those of the
    // destruction. In the PreparedAndReleased case the earlier release is dropped here too.
    rig.log->clear();
    // Destroys the processor and with it the engine it owns. rig.engine refers to a dead object
    // from here on, which is why the check below reads the log and not the engine.
    rig.processor.reset();

    // The same two entries are expected for each row, so the destructor releases the engine even
    // if it was never prepared or has already been released. The release has to come first, while
    // the engine still exists. The exact list also means that no removeListener call is logged on
    // the way.
    EXPECT_EQ (FakeEngineInstance::textsOf (*rig.log),
               (std::vector<std::string>{"releaseResources()", "~FakeEngineInstance()"}));
}

const DestructionCase destructionCases[] = {
    {"NeverPrepared", nullptr},
    {"Prepared", [] (WrapperProcessor& p) { p.prepareToPlay (44100.0, 512); }},
    {"PreparedAndReleased",
     [] (WrapperProcessor& p)
     {
         // The sample rate and block size do not show up in the expected result; they merely bring
         // the processor into the prepared state.
         p.prepareToPlay (44100.0, 512);
         p.releaseResources();
     }},
};

INSTANTIATE_TEST_SUITE_P (States, WrapperProcessorDestruction, testing::ValuesIn (destructionCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
