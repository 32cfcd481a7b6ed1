// Counts heap allocations while a prepared WrapperProcessor processes blocks with a fake engine that
// allocates nothing itself, so every allocation counted would be the processor's own. This program
// replaces the global operator new and delete, and wraps the C heap (see tests/test-list.cmake),
// because JUCE's own containers take their memory from malloc, calloc and realloc, not from new.
#include "WrapperProcessor.h"
#include "fakes/FakeEngineInstance.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <utility>

namespace
{
// Off except inside allocationsDuring, so start-up, gtest and test set-up go uncounted. Both
// atomics are constant-initialised, so the replaced functions can read them even when a static
// constructor allocates before main.
std::atomic<bool> counting{false};
std::atomic<long> allocationCount{0};

// Runs inside every counted allocation function, so it must not allocate itself: that would
// recurse. Any thread may get here, and its allocations count too while counting is on; relaxed
// order is enough because only the total matters.
void noteAllocation() noexcept
{
    if (counting.load (std::memory_order_relaxed))
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

// NOTE: the linker's --wrap sends every call of these in this program, JUCE's and the runtime's
// static parts included, to the __wrap_ functions; __real_ names the C runtime's own.
extern "C"
{
    void* __real_malloc (std::size_t size);
    void* __real_calloc (std::size_t count, std::size_t size);
    void* __real_realloc (void* memory, std::size_t size);

    void* __wrap_malloc (std::size_t size)
    {
        noteAllocation();
        return __real_malloc (size);
    }

    void* __wrap_calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __real_calloc (count, size);
    }

    // Counts each call, including one that shrinks a block or leaves it in place.
    void* __wrap_realloc (void* memory, std::size_t size)
    {
        noteAllocation();
        return __real_realloc (memory, size);
    }
}

namespace
{
// Takes memory from __real_malloc because plain malloc would go through __wrap_malloc and count a
// second time: one new would then read as 2. A size of 0 becomes 1, since malloc may answer 0 with
// null, which allocateOrThrow would take for a failure.
void* allocate (std::size_t size) noexcept
{
    noteAllocation();
    return __real_malloc (size == 0 ? 1 : size);
}

// Blocks from here must go back through _aligned_free, never free, which is why the aligned forms
// of delete below are kept apart from the plain ones.
void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    noteAllocation();
    return _aligned_malloc (size == 0 ? 1 : size, static_cast<std::size_t> (alignment));
}

// The throwing forms of new may not return null, so a null from allocate becomes bad_alloc here.
// The nothrow forms call allocate directly and hand the null to their caller.
void* allocateOrThrow (std::size_t size)
{
    if (void* memory = allocate (size))
        return memory;

    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (void* memory = allocateAligned (size, alignment))
        return memory;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
// The compiler picks the align_val_t forms for types aligned more strictly than plain new
// guarantees. Without them such allocations would miss the count.
void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAlignedOrThrow (size, alignment);
}
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, alignment);
}

// Pairs with __real_malloc in allocate. Releasing memory is not counted in any form of delete.
void operator delete (void* memory) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory) noexcept
{
    std::free (memory);
}
// The size is ignored, as the heap knows its own blocks; the sized forms exist so that they end in
// the same release as the unsized ones.
void operator delete (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, std::size_t) noexcept
{
    std::free (memory);
}
// A new-expression calls the nothrow forms of delete only when the constructor throws after a
// nothrow new.
void operator delete (void* memory, const std::nothrow_t&) noexcept
{
    std::free (memory);
}
void operator delete[] (void* memory, const std::nothrow_t&) noexcept
{
    std::free (memory);
}
void operator delete (void* memory, std::align_val_t) noexcept
{
    _aligned_free (memory);
}
void operator delete[] (void* memory, std::align_val_t) noexcept
{
    _aligned_free (memory);
}
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept
{
    _aligned_free (memory);
}
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept
{
    _aligned_free (memory);
}
void operator delete (void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    _aligned_free (memory);
}
void operator delete[] (void* memory, std::align_val_t, const std::nothrow_t&) noexcept
{
    _aligned_free (memory);
}

namespace
{
/** Rows print as their names in gtest's messages. */
template <typename Case, typename = decltype (std::declval<const Case&>().name)>
std::ostream& operator<< (std::ostream& os, const Case& row)
{
    // The default template argument removes this overload for types without a name member. gtest
    // finds it by argument-dependent lookup, as the case structs share its namespace.
    return os << row.name;
}

/** Heap allocations made while the function runs. */
long allocationsDuring (const std::function<void()>& function)
{
    // Reset before counting starts, so no call inherits an earlier total; calls must not nest for
    // the same reason. Turning a lambda into the std::function parameter may allocate, but that
    // happens before this line.
    allocationCount = 0;
    counting = true;
    function();
    // Stopped before the result is read, so the allocations of a failing expectation's message
    // stay out.
    counting = false;
    return allocationCount.load();
}

// Without these the other tests would pass with a counter that never counts.
struct CounterCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Must allocate exactly once: the test fails on 0, a kind that goes unseen, and on 2, a kind
    // counted twice.
    std::function<void()> allocateOnce;
};

class AudioPathAllocationCounter : public testing::TestWithParam<CounterCase>
{
};

TEST_P (AudioPathAllocationCounter, SeesEachKindOfAllocation)
{
    EXPECT_EQ (allocationsDuring (GetParam().allocateOnce), 1);
}

// Keeps the compiler from dropping an allocation that is freed unused.
void* volatile escaped = nullptr;

// Built during static initialisation, while counting is off, so that MidiBufferCopy counts the
// copy alone.
const juce::MidiBuffer oneNote (juce::MidiMessage::noteOn (1, 60, 0.8f));

const CounterCase counterCases[] = {
    {"OperatorNew",
     []
     {
         auto held = std::make_unique<int> (1);
         escaped = held.get();
     }},
    {"Malloc",
     []
     {
         juce::HeapBlock<char> block (64);
         escaped = block.get();
     }},
    {"Calloc",
     []
     {
         juce::HeapBlock<char> block (64, true);
         escaped = block.get();
     }},
    {"Realloc",
     []
     {
         // An empty HeapBlock owns no memory, so the resize below is the only allocation.
         juce::HeapBlock<char> block;
         block.realloc (64);
         escaped = block.get();
     }},
    {"MidiBufferCopy",
     []
     {
         juce::MidiBuffer copy (oneNote);
         escaped = &copy;
     }},
};

INSTANTIATE_TEST_SUITE_P (Kinds, AudioPathAllocationCounter, testing::ValuesIn (counterCases),
                          [] (const auto& info) { return std::string (info.param.name); });

struct AudioPathCase
{
    const char* name;
    // Given to the fake engine before the processor is built around it, so the processor finds the
    // same answer from its constructor on.
    bool engineHasOwnBypass;
    // Gets buffers of both sample types and uses the one its row is about, so one test body serves
    // float and double.
    std::function<void (WrapperProcessor&, juce::AudioBuffer<float>&, juce::AudioBuffer<double>&, juce::MidiBuffer&)>
        call;
};

class AudioPathAllocation : public testing::TestWithParam<AudioPathCase>
{
};

TEST_P (AudioPathAllocation, APreparedProcessorAllocatesNothingWhileProcessing)
{
    auto fake = std::make_unique<FakeEngineInstance> (
        FakeEngineInstance::BusesProperties().withOutput ("Main Out", juce::AudioChannelSet::stereo(), true));
    // Taken before ownership moves into the processor, because the engine's block count is read at
    // the end.
    auto& engine = *fake;
    engine.hasOwnBypass = GetParam().engineHasOwnBypass;
    WrapperProcessor processor (std::move (fake));
    // Preparing may allocate freely; it lies outside the counted stretch.
    processor.prepareToPlay (48000.0, 256);

    // Two channels for the stereo output and 256 samples, the block size just prepared. Buffers
    // and notes are made before counting starts, and the note-off at sample 200 falls inside the
    // block.
    juce::AudioBuffer<float> floatBuffer (2, 256);
    juce::AudioBuffer<double> doubleBuffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);

    // Many blocks catch a late allocation as well as a regular one: one in the first block only
    // gives 1, one in each block gives 100, and both fail.
    constexpr int blocks = 100;
    const auto allocations = allocationsDuring (
        [&]
        {
            for (int block = 0; block < blocks; ++block)
                GetParam().call (processor, floatBuffer, doubleBuffer, midi);
        });

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (engine.processingCount, blocks); // the blocks did reach the engine
}

// Bypassed processing appears with and without an engine bypass, in both sample types, since each
// combination may take a path of its own.
const AudioPathCase audioPathCases[] = {
    { "ProcessBlockFloat", false, [] (WrapperProcessor& p, auto& f, auto&, auto& m) { p.processBlock (f, m); } },
    { "ProcessBlockDouble", false, [] (WrapperProcessor& p, auto&, auto& d, auto& m) { p.processBlock (d, m); } },
    { "ProcessBlockBypassedFloat", false,
      [] (WrapperProcessor& p, auto& f, auto&, auto& m) { p.processBlockBypassed (f, m); } },
    { "ProcessBlockBypassedDouble", false,
      [] (WrapperProcessor& p, auto&, auto& d, auto& m) { p.processBlockBypassed (d, m); } },
    { "ProcessBlockBypassedFloatWithTheEnginesBypass", true,
      [] (WrapperProcessor& p, auto& f, auto&, auto& m) { p.processBlockBypassed (f, m); } },
    { "ProcessBlockBypassedDoubleWithTheEnginesBypass", true,
      [] (WrapperProcessor& p, auto&, auto& d, auto& m) { p.processBlockBypassed (d, m); } },
};

INSTANTIATE_TEST_SUITE_P (Cases, AudioPathAllocation, testing::ValuesIn (audioPathCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
