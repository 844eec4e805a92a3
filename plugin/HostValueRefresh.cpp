#include "plugin/HostValueRefresh.h"

namespace karvex
{

HostValueRefresh::HostValueRefresh (std::atomic<bool>& staleFlag, std::function<void()> tellHostFunction)
    : stale (staleFlag), tellHost (std::move (tellHostFunction))
{
    startTimer (pollIntervalMs);
}

HostValueRefresh::~HostValueRefresh()
{
    stopTimer();
    cancelPendingUpdate();
}

void HostValueRefresh::request() noexcept
{
    stale.store (true);

    if (juce::MessageManager::existsAndIsCurrentThread())
        triggerAsyncUpdate();
}

void HostValueRefresh::tellHostIfStale()
{
    if (stale.exchange (false) && tellHost != nullptr)
        tellHost();
}

} // namespace karvex
