#pragma once

namespace karvex
{

/** Parameter changes from the controls, the oscillator-type dialog and (via
    the model's pending queue) from the synthesizer. The processor implements it. */
class Cable_Listener
{
public:
    virtual ~Cable_Listener() = default;

    /** A new value of parameter id, already clamped to its range. */
    virtual void parameterChanged (int id, int value) = 0;

    /** Apply the (id, value) pairs the model has queued. Message thread. */
    virtual void flushPending() = 0;
};

} // namespace karvex
