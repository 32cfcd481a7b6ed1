/*
 * Lays out the sample memory of one bus direction and the AudioBusBuffers that point into it.
 * prepare has to run first: it turns the channel counts into flat channel indices, allocates one
 * vector per channel in the chosen precision, then builds the pointer arrays and bus structures on
 * top. The accessors go from bus and channel through locations to the same flat index. Calling
 * prepare again replaces the channel vectors, so pointers taken earlier must be fetched anew.
 */
#include "AudioBuffers.h"

#include <algorithm>
#include <cmath>

namespace vst3host
{
using namespace Steinberg;

void AudioBuffers::prepare (const std::vector<int32>& channelCounts, int32 maxSamples, bool doublePrecision)
{
    doubles = doublePrecision;
    capacity = std::max<int32> (0, maxSamples);
    locations.clear();
    samples32.clear();
    samples64.clear();

    // The running sum gives each bus its first index: counts {2, 1, 2} yield first 0, 2, 3 and
    // total 5. A negative count is stored as 0 channels, so the bus keeps its place in the order.
    std::size_t total = 0;
    for (const auto count : channelCounts)
    {
        const auto channels = std::max<int32> (0, count);
        locations.push_back ({total, channels});
        total += static_cast<std::size_t> (channels);
    }
    if (doubles)
        samples64.assign (total, std::vector<double> (static_cast<std::size_t> (capacity), 0.0));
    else
        samples32.assign (total, std::vector<float> (static_cast<std::size_t> (capacity), 0.0f));

    // The pointer arrays are filled completely before any bus points into them, so they never move
    // afterwards.
    pointers32.assign (doubles ? 0 : total, nullptr);
    pointers64.assign (doubles ? total : 0, nullptr);
    for (std::size_t i = 0; i < total; ++i)
    {
        if (doubles)
            pointers64[i] = samples64[i].data();
        else
            pointers32[i] = samples32[i].data();
    }

    buses.assign (locations.size(), Vst::AudioBusBuffers());
    for (std::size_t bus = 0; bus < locations.size(); ++bus)
    {
        buses[bus].numChannels = locations[bus].count;
        buses[bus].silenceFlags = 0;
        // The two members share a union in the VST3 SDK, so only the one of the active precision
        // is set. With counts {2, 1, 2}, bus 2 points at entry 3 of the pointer array.
        if (doubles)
            buses[bus].channelBuffers64 = total > 0 ? pointers64.data() + locations[bus].first : nullptr;
        else
            buses[bus].channelBuffers32 = total > 0 ? pointers32.data() + locations[bus].first : nullptr;
    }
}

void AudioBuffers::clear()
{
    fill (0.0);
    for (auto& bus : buses)
        bus.silenceFlags = 0;
}

void AudioBuffers::fill (double value)
{
    // prepare fills just one of the two storages; the other is empty and its loop does nothing.
    for (auto& channel : samples32)
        std::fill (channel.begin(), channel.end(), static_cast<float> (value));
    for (auto& channel : samples64)
        std::fill (channel.begin(), channel.end(), value);
}

int32 AudioBuffers::channelCount (int32 bus) const
{
    // The accessors rely on this: an unknown bus has 0 channels, so their channel test fails
    // before locations is indexed.
    if (bus < 0 || bus >= busCount())
        return 0;
    return locations[static_cast<std::size_t> (bus)].count;
}

float* AudioBuffers::channel32 (int32 bus, int32 channel)
{
    if (doubles || channel < 0 || channel >= channelCount (bus))
        return nullptr;
    return samples32[locations[static_cast<std::size_t> (bus)].first + static_cast<std::size_t> (channel)].data();
}

double* AudioBuffers::channel64 (int32 bus, int32 channel)
{
    if (!doubles || channel < 0 || channel >= channelCount (bus))
        return nullptr;
    return samples64[locations[static_cast<std::size_t> (bus)].first + static_cast<std::size_t> (channel)].data();
}

double AudioBuffers::sample (int32 bus, int32 channel, int32 index) const
{
    if (channel < 0 || channel >= channelCount (bus) || index < 0 || index >= capacity)
        return 0.0;
    const auto storage = locations[static_cast<std::size_t> (bus)].first + static_cast<std::size_t> (channel);
    const auto position = static_cast<std::size_t> (index);
    return doubles ? samples64[storage][position] : static_cast<double> (samples32[storage][position]);
}

double AudioBuffers::peak (int32 bus, int32 numSamples) const
{
    double result = 0.0;
    // Clipping to the capacity keeps a larger request inside the buffers; a count of 0 or less
    // gives a peak of 0.
    const auto count = std::min (numSamples, capacity);
    for (int32 channel = 0; channel < channelCount (bus); ++channel)
        for (int32 i = 0; i < count; ++i)
            result = std::max (result, std::abs (sample (bus, channel, i)));
    return result;
}
} // namespace vst3host
