#pragma once

#include "TestEngineControl.h"

#include <cstdint>
#include <deque>
#include <mutex>

/** The DLL's record of what hosts did to its instances and what they did in return. One per DLL,
    shared by all instances; thread-safe. */
class EngineLog
{
public:
    /** The DLL's log. */
    static EngineLog& instance();

    /** Appends the entry (sequence and thread are filled in) and returns its sequence. */
    uint64_t add (TestEngineLogEntry entry);

    /** Changes the entry with this sequence under the log's lock. An entry that has been
        dropped or cleared meanwhile is left alone. */
    template <typename Change>
    void update (uint64_t sequence, Change&& change)
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (auto* entry = find (sequence))
            change (*entry);
    }

    /** Completes a call's entry: stores the result and marks it finished. */
    void finish (uint64_t sequence, int64_t result);

    /** Stores a text answer in the entry with this sequence (e.g. the name a getter wrote). */
    void setText (uint64_t sequence, const char* text);

    /** See TestEngineControlApi::readLog. */
    int32_t read (int32_t serial, uint64_t afterSequence, TestEngineLogEntry* entries, int32_t maxEntries) const;

    /** Drops every entry; sequences go on counting. */
    void clear();

    /** Copies text into an entry's text field, cut to fit and NUL-terminated. */
    static void copyText (TestEngineLogEntry& entry, const char* text);

private:
    TestEngineLogEntry* find (uint64_t sequence);

    mutable std::mutex lock;
    std::deque<TestEngineLogEntry> entries;
    uint64_t lastSequence = 0;
};
