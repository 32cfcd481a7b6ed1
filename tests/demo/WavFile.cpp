#include "WavFile.h"

#include "HostText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace
{
void putLittleEndian (std::vector<unsigned char>& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back (static_cast<unsigned char> ((value >> (8 * i)) & 0xFF));
}

void putText (std::vector<unsigned char>& bytes, const char* text)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back (static_cast<unsigned char> (text[i]));
}
} // namespace

bool WavFile::writePcm16 (const std::string& path, const std::vector<float>& interleaved, int channelCount,
                          int sampleRate)
{
    constexpr std::uint32_t bytesPerSample = 2;
    const auto dataSize = static_cast<std::uint32_t> (interleaved.size()) * bytesPerSample;

    std::vector<unsigned char> bytes;
    bytes.reserve (44 + dataSize);
    putText (bytes, "RIFF");
    putLittleEndian (bytes, 36 + dataSize, 4);
    putText (bytes, "WAVE");
    putText (bytes, "fmt ");
    putLittleEndian (bytes, 16, 4);
    putLittleEndian (bytes, 1, 2); // PCM
    putLittleEndian (bytes, static_cast<std::uint32_t> (channelCount), 2);
    putLittleEndian (bytes, static_cast<std::uint32_t> (sampleRate), 4);
    putLittleEndian (
        bytes, static_cast<std::uint32_t> (sampleRate) * static_cast<std::uint32_t> (channelCount) * bytesPerSample, 4);
    putLittleEndian (bytes, static_cast<std::uint32_t> (channelCount) * bytesPerSample, 2);
    putLittleEndian (bytes, 8 * bytesPerSample, 2);
    putText (bytes, "data");
    putLittleEndian (bytes, dataSize, 4);
    for (const auto sample : interleaved)
    {
        const auto clipped = std::clamp (std::isfinite (sample) ? sample : 0.0f, -1.0f, 1.0f);
        const auto value = static_cast<std::int16_t> (std::lround (clipped * 32767.0f));
        putLittleEndian (bytes, static_cast<std::uint16_t> (value), 2);
    }

    FILE* file = _wfopen (vst3host::toWide (path).c_str(), L"wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite (bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose (file) == 0 && written;
}
