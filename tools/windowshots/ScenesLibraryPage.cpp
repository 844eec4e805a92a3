// The library page as a component on its own over the plug-in window, with a
// library of 40 factory programs: the page with its counts, the Load From
// menu open, and the "Append Programs?" question over the page.
#include "WindowHarness.h"

#include "librarian/LibClass.h"
#include "model/FactoryImages.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** The page at the size the library manager gives it, in a window of its own
    over the plug-in window. It hides when the plug-in window goes and is
    deleted when JUCE shuts down; it never read the default library, so it
    writes none. */
class LibraryPageSample : public juce::Component,
                          public juce::DeletedAtShutdown,
                          private juce::ComponentListener
{
public:
    LibraryPageSample (KarvexAudioProcessor* processor, juce::Component& over)
        : page (processor), watched (&over)
    {
        page.setBounds (0, 0, 1000, 528);
        addAndMakeVisible (page);

        over.addComponentListener (this);
        addToDesktop (0);
        setBounds (over.getScreenBounds().withHeight (528));
        setVisible (true);
    }

    ~LibraryPageSample() override
    {
        if (watched != nullptr)
            watched->removeComponentListener (this);
    }

    void paint (juce::Graphics& g) override   { g.fillAll (juce::Colour (0xff191919)); }

    LibClass page;

private:
    void componentBeingDeleted (juce::Component& c) override
    {
        c.removeComponentListener (this);
        watched = nullptr;
        setVisible (false);
        removeFromDesktop();
    }

    juce::Component::SafePointer<juce::Component> watched;
};

/** The page over the plug-in window with 40 factory programs, the fifth
    selected. */
LibraryPageSample& openFilledPage (WindowHarness& h)
{
    h.open();
    auto* sample = &h.keep (new LibraryPageSample (h.bed.processor.get(), h.bed.getEditor()));
    auto& list = *sample->page.list;

    const auto factory = getFactoryPrograms (h.bed.model().parameterTable.modelVariant.get());
    const int count = juce::jmin (40, (int) (factory.size / 316));
    list.programs.assign (factory.data, factory.data + count * 316);
    list.rebuildVisibleRows (0);
    list.selectRow (4);
    h.settle();
    return *sample;
}

void libraryPage (WindowHarness& h)
{
    auto& sample = openFilledPage (h);
    auto& load = sample.page.getButton (LibClass::loadButton);
    sample.page.libButEntered (&load, LibClass::loadId);
    h.settle();
}

void libraryPageLoadMenu (WindowHarness& h)
{
    auto& sample = openFilledPage (h);
    h.showRealMenus();
    sample.page.libButClicked (&sample.page.getButton (LibClass::loadButton), LibClass::loadId);
    h.settle();
}

void libraryPageAppendQuestion (WindowHarness& h)
{
    auto& sample = openFilledPage (h);
    h.answerMenu (LibClass::fromWorkingBank);
    sample.page.libButClicked (&sample.page.getButton (LibClass::loadButton), LibClass::loadId);
    h.settle();
}

const SceneList::Add libraryPageScenes {
    { "library-page", libraryPage },
    { "library-page-load-menu", libraryPageLoadMenu },
    { "library-page-append-question", libraryPageAppendQuestion },
};
}
