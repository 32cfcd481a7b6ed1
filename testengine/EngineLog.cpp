#include "EngineLog.h"

#include <windows.h>

#include <cstring>

EngineLog& EngineLog::instance()
{
    static EngineLog log;
    return log;
}

uint64_t EngineLog::add (TestEngineLogEntry entry)
{
    entry.threadId = GetCurrentThreadId();

    const std::lock_guard<std::mutex> guard (lock);
    entry.sequence = ++lastSequence;
    entries.push_back (entry);

    while (entries.size() > (size_t) TestEngineLogCapacity)
        entries.pop_front();

    return entry.sequence;
}

TestEngineLogEntry* EngineLog::find (uint64_t sequence)
{
    // Sequences are consecutive within the deque, so the position follows from the first one.
    if (entries.empty() || sequence < entries.front().sequence || sequence > entries.back().sequence)
        return nullptr;

    return &entries[(size_t) (sequence - entries.front().sequence)];
}

void EngineLog::finish (uint64_t sequence, int64_t result)
{
    update (sequence, [result] (TestEngineLogEntry& entry)
    {
        entry.result = result;
        entry.finished = 1;
    });
}

void EngineLog::setText (uint64_t sequence, const char* text)
{
    update (sequence, [text] (TestEngineLogEntry& entry) { copyText (entry, text); });
}

int32_t EngineLog::read (int32_t serial, uint64_t afterSequence, TestEngineLogEntry* out, int32_t maxEntries) const
{
    const std::lock_guard<std::mutex> guard (lock);
    int32_t matched = 0;

    for (const auto& entry : entries)
    {
        if (entry.sequence <= afterSequence || (serial != 0 && entry.instance != serial))
            continue;

        if (out != nullptr && matched < maxEntries)
            out[matched] = entry;

        ++matched;
    }

    return matched;
}

void EngineLog::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    entries.clear();
}

void EngineLog::copyText (TestEngineLogEntry& entry, const char* text)
{
    if (text == nullptr)
        return;

    const size_t length = strnlen (text, sizeof (entry.text) - 1);
    std::memcpy (entry.text, text, length);
    entry.text[length] = 0;
}
