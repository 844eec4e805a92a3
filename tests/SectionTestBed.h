#pragma once

// Section panels and their controls over a real processor that talks to the
// simulated synthesizer, under a stand-in main component with a stand-in
// application bar (at the window's top) and a stand-in editor panel (100 px
// below it), the skin's pictures loaded and the backgrounds built.

#include "support/SynthProcessorTestBed.h"
#include "WidgetTestSupport.h"

#include "ui/editor/MenuRunner.h"
#include "ui/panels/GroupClass.h"
#include "ui/panels/PanelText.h"
#include "ui/panels/SectionPlaces.h"
#include "ui/widgets/ZysResor.h"

#include <gtest/gtest.h>

namespace karvex
{

class SectionTestBed : public SynthProcessorTestBed
{
protected:
    void SetUp() override
    {
        SynthProcessorTestBed::SetUp();
        makeProcessor (44100.0, 512);

        auto& model = processor->model;
        model.getSkin().loadEditorImages();
        model.buildMainBackground (mainWidth, mainHeight);
        model.buildPanelBackground (1200, 700);

        main.setBounds (0, 0, mainWidth, mainHeight);
        bar.setBounds (0, 0, mainWidth, 100);
        panel.setBounds (0, 100, 1200, 700);
        main.addAndMakeVisible (bar);
        main.addAndMakeVisible (panel);

        syncWithSynth();
        synth.clearHeard();
        model.takeEvents();
    }

    void TearDown() override
    {
        sections.clear();
        processor->model.stopTimer();
        SynthProcessorTestBed::TearDown();
    }

    /** A section under an owner at its own place (section 0 on the bar at
        (280, 24), the others on the panel at their strip place). */
    GroupClass& makeSection (int id, float scale = 1.0f)
    {
        auto& owner = id == 0 ? bar : panel;
        auto* section = sections.add (new GroupClass (processor.get(), id, &owner));
        owner.addAndMakeVisible (section);
        section->setScale (scale);
        const auto place = sectionPlace (id);
        section->placeAt (id == 0 ? place.getX() : 10, place.getY(), place.getWidth(), place.getHeight());
        return *section;
    }

    ZysCont& control (GroupClass& section, int id)
    {
        auto* c = section.getControlFor (id);
        EXPECT_NE (c, nullptr) << "no control for " << id;
        return *c;
    }

    ParameterTable& table()   { return processor->model.parameterTable; }
    ZysResor& skin()          { return processor->model.getSkin(); }
    int value (int id)        { return table().value[(size_t) id].get(); }
    void setValue (int id, int v)   { table().setValue (id, v); }

    /** Everything the processor sent before now has reached the synthesizer:
        a marker controller is sent and waited for. Fails only when the
        synthesizer hears nothing new for midiWaitMs. */
    SimulatedSynth::Heard syncWithSynth()
    {
        marker = marker % 127 + 1;
        processor->model.ports->sendControlChange (1, 119, marker);

        auto last = juce::Time::getMillisecondCounter();
        size_t lastSize = 0;

        for (;;)
        {
            auto heard = synth.getHeard();

            if (heard.controllers[119] == marker)
                return heard;

            const auto size = heard.sysEx.size() + heard.channelMessages.size();

            if (size != lastSize)
            {
                lastSize = size;
                last = juce::Time::getMillisecondCounter();
            }
            else if (juce::Time::getMillisecondCounter() - last > (juce::uint32) midiWaitMs)
            {
                ADD_FAILURE() << "the synthesizer heard nothing more";
                return heard;
            }

            juce::Thread::sleep (1);
        }
    }

    /** The current-program requests (function 0x10) among what was heard. */
    static int programRequests (const SimulatedSynth::Heard& heard)
    {
        int n = 0;

        for (const auto& m : heard.sysEx)
            n += (m.getSize() == 8 && static_cast<const juce::uint8*> (m.getData())[6] == 0x10) ? 1 : 0;

        return n;
    }

    /** The component painted over an image of its size filled with a colour. */
    static juce::Image renderOver (juce::Component& c, juce::Colour fill = juce::Colour (0xffff00ff))
    {
        auto image = widget_test::solid (juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), fill);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }

    static constexpr int mainWidth = 1400, mainHeight = 900;

    juce::Component main, bar, panel;
    juce::OwnedArray<GroupClass> sections;
    int marker = 0;

    std::shared_ptr<ScriptedMenuRunner> menus = std::make_shared<ScriptedMenuRunner>();
    ScopedMenuRunner installedMenus { menus };
};

} // namespace karvex
