#pragma once

#include <juce_core/juce_core.h>

namespace karvex
{

/** The listener list every widget with a listener interface of its own keeps
    (buttons, coded buttons, the window strip, the grid, the list).

    - The widget does not own its listeners: they are its owner or objects the
      owner outlives, so there is no removal.
    - Adding takes the list's own lock and appends a pointer only when it is
      not there yet (a null pointer is ignored).
    - Notifying takes no lock: it reads the count once and calls the listeners
      from the last registered to the first, reading the array afresh at each
      step, so a listener may add another one while it is called.
    - After the call to the last listener (the first registered) nothing of the
      list, and so nothing of the widget that holds it, is touched again: that
      listener may delete the widget when the notification is the widget's
      last step. A listener followed by others must not.

    Message thread only, apart from additions. */
template <typename ListenerType>
class WidgetListenerList
{
public:
    WidgetListenerList() = default;

    void add (ListenerType* listener)
    {
        if (listener == nullptr)
            return;

        const juce::ScopedLock sl (listenerLock);

        if (! listeners.contains (listener))
            listeners.add (listener);
    }

    /** Calls fn (listener&) on every listener, last registered first. The
        callback must carry by value whatever it needs of the widget (its id,
        its own pointer), so that nothing is read from the widget after the
        last call. */
    template <typename Callback>
    void callLastFirst (Callback&& fn) const
    {
        const int count = listeners.size();

        for (int i = count - 1; i >= 0; --i)
        {
            auto* listener = listeners.getUnchecked (i);
            fn (*listener);
        }
    }

    int size() const noexcept { return listeners.size(); }

    ListenerType* operator[] (int index) const noexcept { return listeners[index]; }

private:
    juce::Array<ListenerType*> listeners;
    juce::CriticalSection listenerLock;

    JUCE_DECLARE_NON_COPYABLE (WidgetListenerList)
};

} // namespace karvex
