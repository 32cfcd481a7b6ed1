/*
 * Keeps attributes in one map from ID to variant, so an ID has a single value of a single type at
 * a time. A setter replaces whatever the ID held, even of another type; after setFloat, getInt on
 * the same ID answers kResultFalse. A getter looks up the ID, then checks the stored type, and
 * leaves its outputs alone if either fails. Strings and binary blocks are copied in, but getBinary
 * lends a pointer into the map.
 */
#include "HostAttributeList.h"

#include <algorithm>
#include <cstring>

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API HostAttributeList::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, Vst::IAttributeList_iid);
}

tresult PLUGIN_API HostAttributeList::setInt (AttrID id, int64 value)
{
    if (id == nullptr)
        return kInvalidArgument;
    // The key is a std::string copy, so id need not outlive the call.
    values[id] = value;
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getInt (AttrID id, int64& value)
{
    // A null id is treated as not found, because a std::string cannot be built from a null
    // pointer.
    const auto found = id != nullptr ? values.find (id) : values.end();
    if (found == values.end() || !std::holds_alternative<int64> (found->second))
        return kResultFalse;
    value = std::get<int64> (found->second);
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setFloat (AttrID id, double value)
{
    if (id == nullptr)
        return kInvalidArgument;
    values[id] = value;
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getFloat (AttrID id, double& value)
{
    const auto found = id != nullptr ? values.find (id) : values.end();
    if (found == values.end() || !std::holds_alternative<double> (found->second))
        return kResultFalse;
    value = std::get<double> (found->second);
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setString (AttrID id, const Vst::TChar* string)
{
    if (id == nullptr || string == nullptr)
        return kInvalidArgument;
    // Reads up to the terminating NUL, which the caller must supply.
    values[id] = std::wstring (string);
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getString (AttrID id, Vst::TChar* string, uint32 sizeInBytes)
{
    const auto found = id != nullptr ? values.find (id) : values.end();
    if (found == values.end() || !std::holds_alternative<std::wstring> (found->second))
        return kResultFalse;
    // The size is in bytes, the copy in characters. With 2-byte characters, 8 bytes hold 4, so
    // "Hello" is returned as "Hel" plus the NUL, still with kResultTrue.
    const auto capacity = sizeInBytes / sizeof (Vst::TChar);
    if (string == nullptr || capacity == 0)
        return kInvalidArgument;
    const auto& text = std::get<std::wstring> (found->second);
    const auto length = std::min<std::size_t> (text.size(), capacity - 1);
    std::copy_n (text.data(), length, string);
    string[length] = 0;
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::setBinary (AttrID id, const void* data, uint32 sizeInBytes)
{
    if (id == nullptr || (data == nullptr && sizeInBytes > 0))
        return kInvalidArgument;
    // Null data with size 0 passes the check above and stores an empty block.
    const auto* bytes = static_cast<const unsigned char*> (data);
    values[id] = std::vector<unsigned char> (bytes, bytes + sizeInBytes);
    return kResultTrue;
}

tresult PLUGIN_API HostAttributeList::getBinary (AttrID id, const void*& data, uint32& sizeInBytes)
{
    const auto found = id != nullptr ? values.find (id) : values.end();
    if (found == values.end() || !std::holds_alternative<std::vector<unsigned char>> (found->second))
        return kResultFalse;
    const auto& bytes = std::get<std::vector<unsigned char>> (found->second);
    // Points into the stored vector without copying. For an empty block the pointer may be null,
    // so callers should go by sizeInBytes.
    data = bytes.data();
    sizeInBytes = static_cast<uint32> (bytes.size());
    return kResultTrue;
}
} // namespace vst3host
