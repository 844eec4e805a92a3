#include "plugin/HostValueRefresh.h"

namespace karvex
{

HostValueRefresh::HostValueRefresh (std::atomic<bool>& staleFlag, std::function<void()> tellHostFunction)
    : stale (staleFlag), tellHost (std::move (tellHostFunction)),
      hostThread (juce::Thread::getCurrentThreadId())
{
    startTimer (pollIntervalMs);
}

HostValueRefresh::~HostValueRefresh()
{
    stopTimer();
}

void HostValueRefresh::tellHostIfStale()
{
    if (! isHostThread() || hostCallDepth > 0)
        return;

    if (stale.exchange (false) && tellHost != nullptr)
        tellHost();
}

HostValueRefresh::ScopedHostCall::ScopedHostCall (HostValueRefresh& r) noexcept
    : refresh (r), counted (r.isHostThread())
{
    if (counted)
        ++refresh.hostCallDepth;
}

HostValueRefresh::ScopedHostCall::~ScopedHostCall()
{
    if (! counted)
        return;

    --refresh.hostCallDepth;
    refresh.tellHostIfStale();
}

} // namespace karvex
