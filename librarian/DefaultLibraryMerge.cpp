// One window's changes of the default library laid over the file as another
// window may have left it.
#include "librarian/DefaultLibraryMerge.h"

#include <deque>
#include <string_view>
#include <unordered_map>

namespace karvex
{

namespace
{
    constexpr size_t mergedRecordBytes = 316;

    struct RecordBlock
    {
        explicit RecordBlock (const std::vector<juce::uint8>& b) : bytes (b) {}

        int size() const noexcept    { return (int) (bytes.size() / mergedRecordBytes); }

        std::string_view operator[] (int i) const noexcept
        {
            return { reinterpret_cast<const char*> (bytes.data()) + (size_t) i * mergedRecordBytes, mergedRecordBytes };
        }

        const std::vector<juce::uint8>& bytes;
    };

    // Equal records in the order they stand, looked up by their bytes: the
    // n-th equal record of one block goes with the n-th of the other.
    using RecordQueues = std::unordered_map<std::string_view, std::deque<int>>;

    RecordQueues queueRecords (const RecordBlock& block)
    {
        RecordQueues queues;

        for (int i = 0; i < block.size(); ++i)
            queues[block[i]].push_back (i);

        return queues;
    }

    int takeEqual (RecordQueues& queues, std::string_view record)
    {
        const auto found = queues.find (record);

        if (found == queues.end() || found->second.empty())
            return -1;

        const auto index = found->second.front();
        found->second.pop_front();
        return index;
    }

    // For each record of ours, the record read that it was: the origins
    // given when they can be, else those equal to one.
    std::vector<int> originsOf (const RecordBlock& read, const RecordBlock& ours, const std::vector<int>& given)
    {
        if ((int) given.size() == ours.size())
        {
            std::vector<bool> used ((size_t) read.size(), false);
            bool usable = true;

            for (const auto j : given)
            {
                if (j < -1 || j >= read.size() || (j >= 0 && used[(size_t) j]))
                {
                    usable = false;
                    break;
                }

                if (j >= 0)
                    used[(size_t) j] = true;
            }

            if (usable)
                return given;
        }

        auto queues = queueRecords (read);
        std::vector<int> derived ((size_t) ours.size());

        for (int i = 0; i < ours.size(); ++i)
            derived[(size_t) i] = takeEqual (queues, ours[i]);

        return derived;
    }
}

std::vector<juce::uint8> mergeLibraryChanges (const std::vector<juce::uint8>& readBytes,
                                              const std::vector<juce::uint8>& oursBytes,
                                              const std::vector<int>& givenOrigins,
                                              const std::vector<juce::uint8>& nowBytes)
{
    const RecordBlock read (readBytes), ours (oursBytes), now (nowBytes);
    const auto origins = originsOf (read, ours, givenOrigins);

    // What became of each record read here: the record of ours it is now, or
    // -1 when it was deleted.
    std::vector<int> oursOfRead ((size_t) read.size(), -1);

    for (int i = 0; i < ours.size(); ++i)
        if (origins[(size_t) i] >= 0)
            oursOfRead[(size_t) origins[(size_t) i]] = i;

    // The records of the file now that are the records read; the others were
    // brought in by another window.
    std::vector<int> readOfNow ((size_t) now.size(), -1);
    std::vector<bool> readStillThere ((size_t) read.size(), false);
    std::unordered_map<std::string_view, int> othersBroughtIn;

    {
        auto queues = queueRecords (read);

        for (int t = 0; t < now.size(); ++t)
        {
            const auto j = takeEqual (queues, now[t]);
            readOfNow[(size_t) t] = j;

            if (j >= 0)
                readStillThere[(size_t) j] = true;
            else
                ++othersBroughtIn[now[t]];
        }
    }

    const auto changedHere = [&] (int i)
    {
        const auto j = origins[(size_t) i];
        return j < 0 || ours[i] != read[j];
    };

    // A record changed or brought in here that another window brought in as
    // well is there already.
    std::vector<bool> alreadyThere ((size_t) ours.size(), false);

    for (int i = 0; i < ours.size(); ++i)
        if (changedHere (i))
            if (auto found = othersBroughtIn.find (ours[i]); found != othersBroughtIn.end() && found->second > 0)
            {
                --found->second;
                alreadyThere[(size_t) i] = true;
            }

    std::vector<juce::uint8> merged;
    merged.reserve (nowBytes.size() + oursBytes.size());

    const auto append = [&merged] (std::string_view record)
    {
        merged.insert (merged.end(), record.begin(), record.end());
    };

    for (int t = 0; t < now.size(); ++t)
    {
        const auto j = readOfNow[(size_t) t];

        if (j < 0)
        {
            append (now[t]);
            continue;
        }

        const auto i = oursOfRead[(size_t) j];

        if (i < 0)
            continue;                                   // deleted here

        if (! changedHere (i))
            append (now[t]);
        else if (! alreadyThere[(size_t) i])
            append (ours[i]);                           // renamed here, where it stands
    }

    for (int i = 0; i < ours.size(); ++i)
    {
        if (! changedHere (i) || alreadyThere[(size_t) i])
            continue;                                   // kept as read, or placed above

        const auto j = origins[(size_t) i];

        // Brought in here; or changed here while another window deleted or
        // changed the program it was: this window's version is kept too.
        if (j < 0 || ! readStillThere[(size_t) j])
            append (ours[i]);
    }

    return merged;
}

} // namespace karvex
