#pragma once

// The repaints the window asks of the controls of its sections, as a test
// follows them: a line each ("section 2: 58", the name the test gave the
// section and the control's parameter id), in the order they were asked. A
// section whose every shown control was asked since the last take shows as
// one line instead ("section 2: every control"), where its first one was.
//
// Each followed control gets a cached image that records what is asked of it
// and paints the control as it would paint without one, so the window draws
// the same; a control that is not visible is never asked (JUCE drops its
// repaints), and neither is one whose section repaints only itself.

#include "ui/panels/GroupClass.h"
#include "ui/panels/ZysCont.h"

#include <algorithm>
#include <vector>

namespace karvex::test
{

class ControlRepaintLog
{
public:
    ControlRepaintLog() = default;

    ~ControlRepaintLog()
    {
        for (auto& f : followed)
            if (f.control != nullptr && f.control->getCachedComponentImage() == f.recorder)
                f.control->setCachedComponentImage (nullptr);
    }

    /** Follows the controls a section has now; an empty name adds no prefix. */
    void watch (GroupClass& section, const juce::String& name = {})
    {
        const int index = (int) sections.size();
        sections.push_back ({ &section, name });

        for (auto* control : section.controls)
        {
            auto* recorder = new Recorder (*this, *control, index);
            control->setCachedComponentImage (recorder);
            followed.push_back ({ control, recorder });
        }

        // Taking a cached image repaints the control: that is the log's own.
        asked.erase (std::remove_if (asked.begin(), asked.end(), [index] (const Asked& a) { return a.section == index; }),
                     asked.end());
    }

    /** The lines since the last take, oldest first; the log is emptied. */
    juce::StringArray take()
    {
        juce::StringArray lines;
        std::vector<bool> summed (sections.size(), false);

        for (const auto& a : asked)
        {
            const auto& s = sections[(size_t) a.section];
            const auto prefix = s.name.isEmpty() ? juce::String() : s.name + ": ";

            if (wasEveryShownControlAsked (a.section))
            {
                if (! summed[(size_t) a.section])
                    lines.add (prefix + "every control");

                summed[(size_t) a.section] = true;
                continue;
            }

            lines.add (prefix + juce::String (a.parameterId));
        }

        asked.clear();
        return lines;
    }

private:
    struct Asked
    {
        int section;
        int parameterId;
    };

    class Recorder : public juce::CachedComponentImage
    {
    public:
        Recorder (ControlRepaintLog& l, ZysCont& c, int s) : log (l), control (c), section (s) {}

        void paint (juce::Graphics& g) override   { control.paintEntireComponent (g, false); }
        bool invalidateAll() override              { return note(); }
        bool invalidate (const juce::Rectangle<int>&) override   { return note(); }
        void releaseResources() override {}

    private:
        bool note()
        {
            log.asked.push_back ({ section, control.parameterId });
            return true;
        }

        ControlRepaintLog& log;
        ZysCont& control;
        const int section;
    };

    bool wasEveryShownControlAsked (int index) const
    {
        auto* section = sections[(size_t) index].section.getComponent();

        if (section == nullptr)
            return false;

        int shown = 0;

        for (auto* control : section->controls)
        {
            if (! control->isVisible())
                continue;

            ++shown;
            const bool seen = std::any_of (asked.begin(), asked.end(), [&] (const Asked& a)
            {
                return a.section == index && a.parameterId == control->parameterId;
            });

            if (! seen)
                return false;
        }

        return shown > 1;
    }

    struct Section
    {
        juce::Component::SafePointer<GroupClass> section;
        juce::String name;
    };

    struct Followed
    {
        juce::Component::SafePointer<ZysCont> control;
        Recorder* recorder;   // owned by the control
    };

    std::vector<Section> sections;
    std::vector<Followed> followed;
    std::vector<Asked> asked;

    ControlRepaintLog (const ControlRepaintLog&) = delete;
    ControlRepaintLog& operator= (const ControlRepaintLog&) = delete;
};

} // namespace karvex::test
