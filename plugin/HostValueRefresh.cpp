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
    cancelPendingUpdate();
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

    if (--refresh.hostCallDepth == 0)
        refresh.hostCallEnded();
}

void HostValueRefresh::hostCallEnded()
{
    // The host's call is still under way: whatever is told now would reach
    // the host inside it. Where the message loop runs on the host's thread a
    // posted message runs after the call returned; elsewhere the mark waits
    // for the timer or the next audio block.
    if (! stale.load())
        return;

    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
        triggerAsyncUpdate();
}

} // namespace karvex
