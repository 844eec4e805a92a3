#pragma once

// The refreshes the window asks of its sections, as a test follows them: a
// line each ("refreshParameter 58", "refreshAllControls"), prefixed by the
// name the test gave the section ("section 2: ...").

#include "ui/panels/GroupClass.h"

#include <vector>

namespace karvex::test
{

class SectionRefreshLog : private GroupClass::RefreshListener
{
public:
    SectionRefreshLog() = default;

    ~SectionRefreshLog() override
    {
        for (auto& w : watched)
            if (w.section != nullptr)
                w.section->removeRefreshListener (this);
    }

    /** Follows a section from now on; an empty name adds no prefix. */
    void watch (GroupClass& section, const juce::String& name = {})
    {
        watched.push_back ({ &section, name });
        section.addRefreshListener (this);
    }

    /** The lines since the last take, oldest first; the log is emptied. */
    juce::StringArray take()
    {
        auto taken = lines;
        lines.clear();
        return taken;
    }

private:
    void refreshAsked (GroupClass& section, int parameterId) override
    {
        juce::String name;

        for (const auto& w : watched)
            if (w.section == &section)
                name = w.name;

        lines.add ((name.isEmpty() ? juce::String() : name + ": ")
                   + (parameterId == GroupClass::allControls ? juce::String ("refreshAllControls")
                                                             : "refreshParameter " + juce::String (parameterId)));
    }

    struct Watched
    {
        juce::Component::SafePointer<GroupClass> section;
        juce::String name;
    };

    std::vector<Watched> watched;
    juce::StringArray lines;

    SectionRefreshLog (const SectionRefreshLog&) = delete;
    SectionRefreshLog& operator= (const SectionRefreshLog&) = delete;
};

} // namespace karvex::test
