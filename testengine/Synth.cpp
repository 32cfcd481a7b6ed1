/*
 * Turns queued MIDI messages into sound with a fixed set of voices. Messages wait in pending until
 * a render call sorts them by offset, applies each just before the sample it belongs to, and
 * writes the summed voices to both channels. A voice is free while its note is -1; noteOn takes
 * it, and a faded release or reset frees it. Nothing here locks, so queueing and rendering must
 * not overlap.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double silenceLevel = 1.0e-4;
constexpr double voiceGain = 0.15;
} // namespace

Synth::Synth()
{
    pending.reserve (eventCapacity);
    setSampleRate (44100.0);
}

void Synth::setSampleRate (double newRate)
{
    sampleRate = newRate > 1.0 ? newRate : 44100.0;
    // At 44100 Hz the attack adds about 0.0113 per sample (88.2 samples to full level) and the
    // release multiplies by about 0.9993.
    attackStep = 1.0 / (0.002 * sampleRate);
    // The level falls to silenceLevel in about 0.3 s after the note-off.
    releaseFactor = std::pow (silenceLevel, 1.0 / (0.3 * sampleRate));
}

void Synth::reset()
{
    for (auto& voice : voices)
        voice = Voice {};

    pending.clear();
}

void Synth::queueMidi (int32_t deltaFrames, const uint8_t bytes[3])
{
    // Staying within the capacity reserved by the constructor keeps push_back from reallocating;
    // clear leaves that capacity in place.
    if (pending.size() < eventCapacity)
        pending.push_back ({ deltaFrames < 0 ? 0 : deltaFrames, bytes[0], bytes[1], bytes[2] });
}

int Synth::activeVoices() const
{
    return (int) std::count_if (voices.begin(), voices.end(), [] (const Voice& v) { return v.note >= 0; });
}

void Synth::noteOn (int note, int velocity)
{
    // A free voice, else the same note again, else the oldest one.
    int chosen = -1;

    for (int i = 0; i < numVoices && chosen < 0; ++i)
        if (voices[(size_t) i].note < 0 || voices[(size_t) i].note == note)
            chosen = i;

    if (chosen < 0)
        chosen = (int) (std::min_element (started.begin(), started.end()) - started.begin());

    auto& voice = voices[(size_t) chosen];
    const double frequency = 440.0 * std::pow (2.0, (note - 69) / 12.0);

    // A voice taken from another note restarts from silence, while a repeated note rises from its
    // present level.
    if (voice.note != note)
        voice.level = 0.0;

    voice.note = note;
    voice.held = true;
    voice.increment = twoPi * frequency / sampleRate;
    voice.gain = voiceGain * velocity / 127.0;
    started[(size_t) chosen] = ++age;
}

void Synth::noteOff (int note)
{
    // No early exit: a note can sound in two voices when noteOn found a free one at a lower index
    // than the voice still playing it.
    for (auto& voice : voices)
        if (voice.note == note)
            voice.held = false;
}

void Synth::apply (const Event& event)
{
    const int type = event.status & 0xf0;

    if (type == 0x90 && event.data2 > 0)
        noteOn (event.data1 & 0x7f, event.data2);
    else if (type == 0x80 || type == 0x90)
        noteOff (event.data1 & 0x7f);
    else if (type == 0xb0 && (event.data1 == 120 || event.data1 == 123))
        for (auto& voice : voices)
            voice.held = false;
}

double Synth::nextSample()
{
    double sum = 0.0;

    for (auto& voice : voices)
    {
        if (voice.note < 0)
            continue;

        if (voice.held)
            voice.level = std::min (1.0, voice.level + attackStep);
        else
            voice.level *= releaseFactor;

        // Multiplying only creeps towards zero, so the voice is freed below the threshold. A fresh
        // note switched on and off at the same offset has level 0 and ends here unheard.
        if (! voice.held && voice.level < silenceLevel)
        {
            voice = Voice {};
            continue;
        }

        sum += voice.gain * voice.level * (std::sin (voice.phase) + 0.3 * std::sin (2.0 * voice.phase));
        // Both sines repeat every twoPi, so wrapping the phase is seamless and keeps it small.
        voice.phase = std::fmod (voice.phase + voice.increment, twoPi);
    }

    return sum;
}

template <typename Sample>
double Synth::renderBlock (Sample* const* outputs, int32_t numFrames, bool replace)
{
    // Stable, so messages with equal offsets keep their queueing order; a note-off followed by a
    // note-on must not swap.
    std::stable_sort (pending.begin(), pending.end(), [] (const Event& a, const Event& b) { return a.offset < b.offset; });

    size_t next = 0;
    double peak = 0.0;

    for (int32_t frame = 0; frame < numFrames; ++frame)
    {
        while (next < pending.size() && pending[next].offset <= frame)
            apply (pending[next++]);

        const double sample = nextSample();
        peak = std::max (peak, std::abs (sample));

        for (int channel = 0; channel < 2; ++channel)
        {
            if (outputs[channel] == nullptr)
                continue;

            if (replace)
                outputs[channel][frame] = (Sample) sample;
            else
                outputs[channel][frame] += (Sample) sample;
        }
    }

    // Events past the block's end still take effect, at its end.
    while (next < pending.size())
        apply (pending[next++]);

    pending.clear();
    return peak;
}

float Synth::render (float* const* outputs, int32_t numFrames, bool replace)
{
    return (float) renderBlock (outputs, numFrames, replace);
}

double Synth::render (double* const* outputs, int32_t numFrames, bool replace)
{
    return renderBlock (outputs, numFrames, replace);
}
