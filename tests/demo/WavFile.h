#pragma once

#include <string>
#include <vector>

/** Writes audio as a 16-bit PCM WAV file, the format every player and tool reads. */
class WavFile
{
public:
    /** Writes interleaved samples (nominally -1..1, clipped beyond) of channelCount channels to path
        (a Windows path, UTF-8). False when the file cannot be written. */
    static bool writePcm16 (const std::string& path, const std::vector<float>& interleaved, int channelCount,
                            int sampleRate);
};
