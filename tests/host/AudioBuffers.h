#pragma once

#include "Vst3Interfaces.h"

#include <vector>

namespace vst3host
{
/** The audio buffers of one direction (all input or all output buses) that the host hands to
    process(): one AudioBusBuffers per bus, in 32-bit or 64-bit samples, each channel holding the
    block size the processing was set up with. Tests read the rendered samples back from here. */
class AudioBuffers
{
public:
    /** (Re)allocates: channelCounts has one entry per bus; all samples are zero afterwards. */
    void prepare (const std::vector<Steinberg::int32>& channelCounts, Steinberg::int32 maxSamples,
                  bool doublePrecision);

    /** Zeros every sample and the silence flags. */
    void clear();

    /** Sets every sample of every channel, the whole capacity, to value (a marker that shows
        afterwards which samples the plug-in wrote). */
    void fill (double value);

    Steinberg::int32 busCount() const { return static_cast<Steinberg::int32> (buses.size()); }
    Steinberg::int32 channelCount (Steinberg::int32 bus) const;
    Steinberg::int32 maxSamples() const { return capacity; }
    bool isDoublePrecision() const { return doubles; }

    /** What ProcessData::inputs/outputs point at (null when there are no buses). */
    Steinberg::Vst::AudioBusBuffers* busBuffers() { return buses.empty() ? nullptr : buses.data(); }

    /** One channel's samples; null for the other precision or a bus/channel that does not exist. */
    float* channel32 (Steinberg::int32 bus, Steinberg::int32 channel);
    double* channel64 (Steinberg::int32 bus, Steinberg::int32 channel);

    /** One sample in either precision, as double; 0 outside the buffers. */
    double sample (Steinberg::int32 bus, Steinberg::int32 channel, Steinberg::int32 index) const;

    /** The largest absolute sample of the first numSamples samples of every channel of bus. */
    double peak (Steinberg::int32 bus, Steinberg::int32 numSamples) const;

private:
    struct ChannelLocation
    {
        std::size_t first = 0; // index of the bus's first channel in the sample storage
        Steinberg::int32 count = 0;
    };

    bool doubles = false;
    Steinberg::int32 capacity = 0;
    std::vector<ChannelLocation> locations;
    std::vector<std::vector<float>> samples32;
    std::vector<std::vector<double>> samples64;
    std::vector<float*> pointers32;
    std::vector<double*> pointers64;
    std::vector<Steinberg::Vst::AudioBusBuffers> buses;
};
} // namespace vst3host
