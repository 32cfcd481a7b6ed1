#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace vst3host
{
using namespace Steinberg;

MemoryStream::MemoryStream (std::vector<unsigned char> initialData) : bytes (std::move (initialData)) {}

tresult PLUGIN_API MemoryStream::queryInterface (const TUID iid, void** object)
{
    if (sizeable && FUnknownPrivate::iidEqual (iid, ISizeableStream_iid))
    {
        *object = static_cast<ISizeableStream*> (this);
        return kResultOk;
    }
    return answerQuery (iid, object, IBStream_iid);
}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead != nullptr)
        *numBytesRead = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    const auto size = static_cast<int64> (bytes.size());
    const auto available = std::max<int64> (0, size - position);
    const auto wanted = readLimit > 0 ? std::min (numBytes, readLimit) : numBytes;
    const auto count = static_cast<int32> (std::min<int64> (wanted, available));
    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, static_cast<std::size_t> (count));
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = count;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten != nullptr)
        *numBytesWritten = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    const auto end = static_cast<std::size_t> (position) + static_cast<std::size_t> (numBytes);
    if (end > bytes.size())
        bytes.resize (end, 0);
    if (numBytes > 0)
        std::memcpy (bytes.data() + position, buffer, static_cast<std::size_t> (numBytes));
    position += numBytes;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    int64 target = 0;
    switch (mode)
    {
    case kIBSeekSet:
        target = pos;
        break;
    case kIBSeekCur:
        target = position + pos;
        break;
    case kIBSeekEnd:
        target = static_cast<int64> (bytes.size()) + pos;
        break;
    default:
        return kInvalidArgument;
    }
    if (target < 0)
        return kResultFalse;
    position = target;
    if (result != nullptr)
        *result = position;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = position;
    return kResultOk;
}
tresult PLUGIN_API MemoryStream::getStreamSize (int64& size)
{
    if (!sizeable)
        return kNotImplemented;
    size = static_cast<int64> (bytes.size());
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::setStreamSize (int64 size)
{
    if (!sizeable || size < 0)
        return kResultFalse;
    bytes.resize (static_cast<std::size_t> (size), 0);
    return kResultOk;
}
} // namespace vst3host
