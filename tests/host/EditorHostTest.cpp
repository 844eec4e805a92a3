// Each bundle's window, opened and closed by a host the way a JUCE-based DAW
// does: the plug-in's editor embedded in a window of the host's own.
#include "HostUnderTest.h"
#include "support/DisplayAtoms.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
using hosttest::bundleOf;


// The parameter is the path of a bundle's binary, so the test body runs once for each of the two
// bundles.
class HostedEditor : public ::testing::TestWithParam<const char*> {};
} // namespace

TEST_P (HostedEditor, OpensAtItsContentSizeAndClosesTenTimes)
{
    if (! karvex::prepareDisplayAtoms())
        GTEST_SKIP() << "no display";

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundleOf (GetParam()));
    ASSERT_EQ (found.size(), 1);

    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());

    // All ten rounds share one plug-in instance while window and editor are new each time, so
    // anything a closed editor leaves behind in the plug-in meets the next one.
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE (round);
        juce::DocumentWindow window ("host", juce::Colours::black, 0);
        window.setUsingNativeTitleBar (false);

        auto* editor = plugin->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        // The window does not own the editor, so the test deletes it below; true makes the window
        // fit itself to the editor's size.
        window.setContentNonOwned (editor, true);
        window.setTopLeftPosition (50, 50);
        window.setVisible (true);

        // The size may settle only once messages run, so the loop is pumped until it does.
        EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { return editor->getWidth() == 1000 && editor->getHeight() == 750; }))
            << editor->getWidth() << " x " << editor->getHeight();
        EXPECT_EQ (plugin->getActiveEditor(), editor);

        // The editor leaves the window before it is deleted, so the window never holds a dangling
        // content pointer.
        window.clearContentComponent();
        delete editor;
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        karvex::runMessageLoopFor (20);
    }

    // The plug-in goes first, so messages posted by its teardown are still dispatched inside this
    // test.
    plugin.reset();
    karvex::dispatchPendingMessages();
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedEditor, ::testing::Values (KARVEX_INSTRUMENT_BINARY, KARVEX_CONTROL_BINARY),
                          [] (const auto& bundle) { return bundle.index == 0 ? "Instrument" : "Control"; });
