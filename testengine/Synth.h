#pragma once

#include <array>
#include <cstdint>
#include <vector>

/** The engine's sound: a small polyphonic oscillator played by MIDI note on and off. A note
    rises within 2 ms, holds while the key is down and decays after the note-off until it is
    exactly silent (about 0.3 s). Called on the audio thread only. */
class Synth
{
public:
    Synth();

    void setSampleRate (double newRate);

    /** Silences every voice and forgets pending events. */
    void reset();

    /** Queues a short MIDI message for the next render, at sample offset deltaFrames. Messages
        beyond the queue's room are dropped (no allocation on the audio thread). */
    void queueMidi (int32_t deltaFrames, const uint8_t bytes[3]);

    /** Renders numFrames frames into two channels (replace true: overwrite; false: add),
        applying the queued events at their offsets. Returns the largest absolute sample. */
    float render (float* const* outputs, int32_t numFrames, bool replace);
    double render (double* const* outputs, int32_t numFrames, bool replace);

    /** Number of voices still sounding. */
    int activeVoices() const;

private:
    struct Voice
    {
        int note = -1;
        bool held = false;
        double phase = 0.0;
        double increment = 0.0;
        double level = 0.0;
        double gain = 0.0;
    };

    struct Event
    {
        int32_t offset;
        uint8_t status, data1, data2;
    };

    template <typename Sample>
    double renderBlock (Sample* const* outputs, int32_t numFrames, bool replace);

    void apply (const Event& event);
    void noteOn (int note, int velocity);
    void noteOff (int note);
    double nextSample();

    static constexpr int numVoices = 16;
    static constexpr size_t eventCapacity = 2048;

    std::array<Voice, numVoices> voices;
    std::vector<Event> pending;
    double sampleRate = 44100.0;
    double attackStep = 0.0;
    double releaseFactor = 0.0;
    uint32_t age = 0;
    std::array<uint32_t, numVoices> started {};
};
