// The library manager window under a window manager that frames it with a
// title bar of its own (twm, as musicians run Ardour under): closed with DONE
// and opened again it comes back where it was left, however often, even when
// its own title strip is clicked at each opening (a hand moves a pixel or so
// in a click, which makes a drag). Clicks go through the window's peer.
#include "support/EditorTestBed.h"
#include "support/MessageLoop.h"
#include "support/TempFolderTest.h"
#include "support/WindowManager.h"
#include "support/WindowPixels.h"

#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
class ManagerPlacement : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();

        // twm places a window it maps and one it moves up to a title bar
        // apart now and then when every core is busy (CI builds beside its
        // suites): run only when asked for.
        if (juce::SystemStats::getEnvironmentVariable ("KARVEX_WINDOW_MANAGER_TESTS", {}) != "1")
            GTEST_SKIP() << "run with KARVEX_WINDOW_MANAGER_TESTS=1 on a machine with cores to spare";

        if (! windowManager.started())
            GTEST_SKIP() << "twm is not installed: nothing frames the windows here";

        // The window manager frames windows from the moment it runs; one
        // shown before would be taken in where it already is.
        {
            juce::DocumentWindow probe ("probe", juce::Colours::black, 0);
            probe.setBounds (10, 10, 50, 50);
            probe.setVisible (true);
            ASSERT_TRUE (runMessageLoopUntil ([&] { return isShownInWindowManagerFrame (*probe.getPeer()); }))
                << "twm never framed a window";
        }

        bed.synth.setFaults ({ true });
        bed.openEditor();
        bed.main().closeAboutPanel();
        bed.drain();
    }

    void TearDown() override
    {
        bed.closeEditor();
        TempFolderTest::TearDown();
    }

    Lib_Manager_Win& window()      { return *bed.main().managerWindow; }
    juce::ComponentPeer& peer()    { return *window().getPeer(); }

    void mouse (juce::Point<float> at, juce::ModifierKeys mods)
    {
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 eventTime += 20);
    }

    /** Opens the manager as the LIBRARY button does, past the box it opens
        with, and waits until the window manager has framed and shown it. */
    juce::Point<int> open()
    {
        bed.main().openLibraryManager();
        bed.drain();

        if (window().getPeer() == nullptr)
        {
            ADD_FAILURE() << "the manager has no window";
            return {};
        }

        EXPECT_TRUE (runMessageLoopUntil ([this] { return isShownInWindowManagerFrame (peer()); }))
            << "the window manager never showed the manager";

        if (auto* box = window().getManager().presetBankPage->setCurrentBox.get(); box != nullptr && box->isVisible())
            click (*box->cancelButton);

        // Window managers tell a window where its frame put it (twm does
        // when it moves the frame): the window then knows its place.
        announceWindowPlace (peer());
        return settledOrigin();
    }

    /** Closes it with DONE and waits until the window manager took it away. */
    void closeWithDone()
    {
        click (*window().getManager().presetBankPage->getButton (Plugin_Bank::doneIndex));
        EXPECT_FALSE (window().isVisible());
        EXPECT_TRUE (runMessageLoopUntil ([this] { return window().getPeer() == nullptr || ! isShownInWindowManagerFrame (peer()); }))
            << "the manager never went from the screen";
    }

    void click (juce::Component& c)
    {
        const auto at = window().getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        mouse (at, {});
        mouse (at, juce::ModifierKeys::leftButtonModifier);
        mouse (at, {});
        bed.drain();
    }

    /** Presses the title strip, moves the pointer by `by` in one step (the
        window follows it) and lets go where the pointer then is in the
        window. A click of a hand moves it a pixel or so. */
    void dragByTitleStrip (juce::Point<int> by)
    {
        const auto before = windowOriginOnScreen (peer());
        const juce::Point<float> grab { 300.0f, 10.0f };
        mouse (grab, {});
        mouse (grab, juce::ModifierKeys::leftButtonModifier);
        mouse (grab + by.toFloat(), juce::ModifierKeys::leftButtonModifier);

        EXPECT_TRUE (runMessageLoopUntil ([&] { return windowOriginOnScreen (peer()) != before; }))
            << "the window never moved";
        const auto now = settledOrigin();
        mouse ((before + by - now).toFloat() + grab, {});

        // The window manager tells the window where it is now.
        announceWindowPlace (peer());
        bed.drain();
    }

    /** The window's place once the window system answered every request
        made so far and the window heard of what it did. */
    juce::Point<int> settledOrigin()
    {
        juce::Point<int> origin;

        // The window manager moves the window after our requests: the place
        // is settled once two looks, with every message in between handled,
        // agree.
        runMessageLoopUntil ([&]
        {
            dispatchPendingMessages();
            const auto first = windowOriginOnScreen (peer());
            juce::Thread::sleep (5);
            dispatchPendingMessages();
            origin = windowOriginOnScreen (peer());
            return origin == first && isShownInWindowManagerFrame (peer());
        });

        return origin;
    }

    test::ScopedWindowManager windowManager;
    EditorTestBed bed;
    juce::int64 eventTime = juce::Time::currentTimeMillis();
};

// twm shows a window it maps and one it moves up to its 2-pixel border
// apart: what must never add up is its title bar's height (19 pixels here).
bool withinTwmBorderOf (juce::Point<int> a, juce::Point<int> b)
{
    return std::abs (a.x - b.x) <= 2 && std::abs (a.y - b.y) <= 2;
}
} // namespace

TEST_F (ManagerPlacement, OpensWhereItWasLeftEveryTime)
{
    // At each opening a click on the title strip, with the pixel a hand
    // moves in a click, there and back.
    const auto openAndClickTitle = [this]
    {
        open();
        dragByTitleStrip ({ 1, 1 });
        dragByTitleStrip ({ -1, -1 });
        return settledOrigin();
    };

    const auto first = openAndClickTitle();

    for (int opening = 2; opening <= 7; ++opening)
    {
        closeWithDone();
        const auto now = openAndClickTitle();
        EXPECT_TRUE (withinTwmBorderOf (now, first)) << "opening " << opening << " at " << now.toString()
                                                     << ", the first at " << first.toString();
    }
}
