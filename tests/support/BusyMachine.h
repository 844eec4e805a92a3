#pragma once

// Every core of the machine busy for as long as the object lives, as on a
// machine that builds beside the suite: the window manager, the X server and
// the test's own message thread then each wait their turn for a core, and
// what they do interleaves in every order a loaded machine shows.

#include <atomic>
#include <thread>
#include <vector>

namespace karvex::test
{

class BusyMachine
{
public:
    BusyMachine()
    {
        // Twice as many spinners as cores, so that the cores stay busy under
        // a narrower affinity too (taskset) and every process waits for one.
        const auto cores = std::max (1u, std::thread::hardware_concurrency());

        for (unsigned i = 0; i < 2 * cores; ++i)
            spinners.emplace_back ([this]
            {
                while (! stopping.load (std::memory_order_relaxed))
                {
                }
            });
    }

    ~BusyMachine()
    {
        stopping = true;

        for (auto& t : spinners)
            t.join();
    }

    BusyMachine (const BusyMachine&) = delete;
    BusyMachine& operator= (const BusyMachine&) = delete;

private:
    std::atomic<bool> stopping { false };
    std::vector<std::thread> spinners;
};

} // namespace karvex::test
