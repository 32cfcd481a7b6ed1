// The record that JUCE's VST2 host layer keeps of the engine's last editor size request, read
// through juce::VSTPluginFormat::dispatcher with the two private opcodes, with a real test engine
// that sends the requests itself.
#include "EngineControl.h"
#include "EngineLoader.h"
#include "fakes/FakeEngineInstance.h"
#include "RequestedEditorSize.h"
#include "TestEnvironment.h"
#include "Vst2Interface.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

namespace
{
constexpr const char* engineFile = "KorvathenX64.dll";

juce::pointer_sized_int askWidth (juce::AudioPluginInstance* instance)
{
    return juce::VSTPluginFormat::dispatcher (instance, requestedEditorWidthOpcode, 0, 0, nullptr, 0.0f);
}

juce::pointer_sized_int askHeight (juce::AudioPluginInstance* instance)
{
    return juce::VSTPluginFormat::dispatcher (instance, requestedEditorHeightOpcode, 0, 0, nullptr, 0.0f);
}

class RequestedEditorSize : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (control.isAvailable());
        instance = loadTestEngine (engineFile);
        ASSERT_NE (instance, nullptr);
        effect = EngineControl::effectOf (*instance);
        serial = control.serialOf (*instance);
        ASSERT_NE (serial, 0);

        // The engine's own rectangle stays as it is, so that requests of any size only exercise the record.
        api().setOption (effect, TestEngineOptionSizeRequestKeepsRect, 1);
    }

    const TestEngineControlApi& api() const { return control.api(); }

    /** The engine asks its host for this editor size, on the calling thread; the host's answer. */
    int64_t request (int32_t width, int64_t height) const
    {
        return api().callHost (effect, Vst2::audioMasterSizeWindow, width, height, 0.0f);
    }

    juce::pointer_sized_int width() const { return askWidth (instance.get()); }
    juce::pointer_sized_int height() const { return askHeight (instance.get()); }

    EngineControl control { testenv::enginePath (engineFile) };
    std::unique_ptr<juce::AudioPluginInstance> instance;
    void* effect = nullptr;
    int serial = 0;
};

TEST_F (RequestedEditorSize, IsZeroBeforeTheFirstRequest)
{
    EXPECT_EQ (width(), 0);
    EXPECT_EQ (height(), 0);
}

struct RequestCase
{
    const char* name;
    int32_t index;
    int64_t value;
    juce::int32 width;
    juce::int32 height;
};

constexpr RequestCase requestCases[] {
    { "PlainSize", 640, 480, 640, 480 },
    { "BitsAboveTheLow32AreDropped", 640, 0x7000001e0LL, 640, 480 },
    { "Low32AreReadAsSigned", 640, 0x1ffffffffLL, 640, -1 },
    { "SignBitOfTheLow32", 640, 0x80000000LL, 640, INT_MIN },
    { "ZeroIsKept", 0, 0, 0, 0 },
    { "NegativeIsKept", -640, -480, -640, -480 },
    { "ExtremesAreKept", INT_MIN, INT_MAX, INT_MIN, INT_MAX },
};

class RecordedRequest : public RequestedEditorSize, public testing::WithParamInterface<RequestCase>
{
};

TEST_P (RecordedRequest, IsAnsweredAsSentWithItsSign)
{
    const auto& row = GetParam();

    EXPECT_EQ (request (row.index, row.value), 1);
    // Widened with the sign: -1 must come back as -1, not as 0xffffffff.
    EXPECT_EQ (width(), (juce::pointer_sized_int) row.width);
    EXPECT_EQ (height(), (juce::pointer_sized_int) row.height);
}

INSTANTIATE_TEST_SUITE_P (Table, RecordedRequest, testing::ValuesIn (requestCases),
                          [] (const testing::TestParamInfo<RequestCase>& info) { return std::string (info.param.name); });

TEST_F (RequestedEditorSize, SecondOfTwoRequestsWinsForBoth)
{
    ASSERT_EQ (request (640, 480), 1);
    ASSERT_EQ (request (300, 200), 1);

    EXPECT_EQ (width(), 300);
    EXPECT_EQ (height(), 200);
}

TEST_F (RequestedEditorSize, RequestFromAnotherThreadIsRecorded)
{
    const auto before = control.lastSequence();
    const int32_t ticket = api().startHostCall (effect, Vst2::audioMasterSizeWindow, 800, 600, 0.0f);
    ASSERT_GT (ticket, 0);

    int64_t answer = 0;
    ASSERT_EQ (api().finishHostCall (ticket, 5000, &answer), 1) << "the request did not return";
    EXPECT_EQ (answer, 1);

    const auto calls = control.entriesOfKind (serial, TestEngineLogHostCall, before);
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_NE (calls[0].threadId, GetCurrentThreadId());

    EXPECT_EQ (width(), 800);
    EXPECT_EQ (height(), 600);
}

TEST_F (RequestedEditorSize, PrivateOpcodesNeverReachTheEngine)
{
    ASSERT_EQ (request (640, 480), 1);

    char buffer[16] {};
    for (const int opcode : { requestedEditorWidthOpcode, requestedEditorHeightOpcode })
    {
        const auto expected = opcode == requestedEditorWidthOpcode ? 640 : 480;
        // The arguments play no part in the answer.
        EXPECT_EQ (juce::VSTPluginFormat::dispatcher (instance.get(), opcode, 7, -3, buffer, 0.5f), expected);
        EXPECT_EQ (juce::VSTPluginFormat::dispatcher (instance.get(), opcode, -1, INT64_MAX, nullptr, -1.0f), expected);
    }

    // Since the engine was created, with scan and JUCE's own set-up calls in the log too.
    EXPECT_TRUE (control.dispatcherCalls (serial, requestedEditorWidthOpcode).empty());
    EXPECT_TRUE (control.dispatcherCalls (serial, requestedEditorHeightOpcode).empty());
    EXPECT_FALSE (control.entriesOfKind (serial, TestEngineLogDispatcher).empty());
}

TEST_F (RequestedEditorSize, IsAnsweredWhileAnotherThreadIsInsideTheEngine)
{
    ASSERT_EQ (request (640, 480), 1);

    // A call on another thread waits inside the engine, holding the instance's lock.
    api().holdNextCall (effect, Vst2::effGetProgram);
    auto held = std::async (std::launch::async, [this]
                            { return juce::VSTPluginFormat::dispatcher (instance.get(), Vst2::effGetProgram, 0, 0, nullptr, 0.0f); });
    ASSERT_EQ (api().waitUntilHeld (effect, 5000), 1);

    // Shows that the hold really keeps other calls out; it is released below.
    auto blocked = std::async (std::launch::async, [this]
                               { return juce::VSTPluginFormat::dispatcher (instance.get(), Vst2::effGetVendorVersion, 0, 0, nullptr, 0.0f); });
    const bool otherCallWaited = blocked.wait_for (std::chrono::milliseconds (300)) == std::future_status::timeout;

    // On the message thread, as the plug-in editor's timer asks; the hold would last 10 s.
    const auto start = std::chrono::steady_clock::now();
    const auto answeredWidth = width();
    const auto answeredHeight = height();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    api().releaseHeld (effect);
    held.wait();
    blocked.wait();

    EXPECT_TRUE (otherCallWaited) << "the held call did not keep the instance's lock";
    EXPECT_EQ (answeredWidth, 640);
    EXPECT_EQ (answeredHeight, 480);
    EXPECT_LT (elapsed, std::chrono::seconds (1)) << "reading the size waited for the call inside the engine";
}

TEST_F (RequestedEditorSize, OutlivesTheEngineEditor)
{
    ASSERT_EQ (request (640, 480), 1);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditor());
    ASSERT_NE (editor, nullptr);
    // The record is all there is: the instance has no active editor that JUCE would resize.
    EXPECT_EQ (instance->getActiveEditor(), nullptr);

    ASSERT_EQ (request (700, 500), 1);
    editor.reset();

    EXPECT_EQ (width(), 700);
    EXPECT_EQ (height(), 500);

    editor.reset (instance->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (width(), 700);
    EXPECT_EQ (height(), 500);
}

/** Sets the engine's DLL-wide size request that its entry point sends before returning a new
    effect; cleared again when the test ends. */
class CreationSizeRequest
{
public:
    CreationSizeRequest (const TestEngineControlApi& apiToUse, int width, int height) : api (apiToUse)
    {
        api.setOption (nullptr, TestEngineOptionCreationSizeRequestWidth, width);
        api.setOption (nullptr, TestEngineOptionCreationSizeRequestHeight, height);
    }

    ~CreationSizeRequest()
    {
        api.setOption (nullptr, TestEngineOptionCreationSizeRequestWidth, 0);
        api.setOption (nullptr, TestEngineOptionCreationSizeRequestHeight, 0);
    }

    CreationSizeRequest (const CreationSizeRequest&) = delete;
    CreationSizeRequest& operator= (const CreationSizeRequest&) = delete;

private:
    const TestEngineControlApi& api;
};

TEST_F (RequestedEditorSize, RequestWhileJuceFirstOpensTheEngineIsNotRecorded)
{
    std::unique_ptr<juce::AudioPluginInstance> opened;
    {
        const CreationSizeRequest creationRequest (api(), 640, 480);
        opened = loadTestEngine (engineFile);
    }
    ASSERT_NE (opened, nullptr);
    const int openedSerial = control.serialOf (*opened);

    // The engine did ask, before JUCE attached the instance, and JUCE's general callback answered 0.
    const auto calls = control.entriesOfKind (openedSerial, TestEngineLogHostCall);
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].opcode, Vst2::audioMasterSizeWindow);
    EXPECT_EQ (calls[0].index, 640);
    EXPECT_EQ (calls[0].value, 480);
    EXPECT_EQ (calls[0].finished, 1);
    EXPECT_EQ (calls[0].result, 0);

    EXPECT_EQ (askWidth (opened.get()), 0);
    EXPECT_EQ (askHeight (opened.get()), 0);

    // From the attachment on, requests are recorded.
    void* openedEffect = EngineControl::effectOf (*opened);
    api().setOption (openedEffect, TestEngineOptionSizeRequestKeepsRect, 1);
    EXPECT_EQ (api().callHost (openedEffect, Vst2::audioMasterSizeWindow, 320, 240, 0.0f), 1);
    EXPECT_EQ (askWidth (opened.get()), 320);
    EXPECT_EQ (askHeight (opened.get()), 240);
}

TEST (RequestedEditorSizeOfOtherInstances, IsZero)
{
    FakeEngineInstance notAVstInstance (
        FakeEngineInstance::BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true));

    EXPECT_EQ (askWidth (&notAVstInstance), 0);
    EXPECT_EQ (askHeight (&notAVstInstance), 0);
    EXPECT_EQ (askWidth (nullptr), 0);
    EXPECT_EQ (askHeight (nullptr), 0);
}
} // namespace
