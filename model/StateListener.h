#pragma once

namespace karvex
{

/** What the model wakes when it has queued events: the editor's main
    component. An implementation only schedules an asynchronous update; it must
    not block or call back into the model, because the model calls it while
    holding its lock. */
class stateListener
{
public:
    virtual ~stateListener() = default;
    virtual void eventsQueued() = 0;
};

} // namespace karvex
