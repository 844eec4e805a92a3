// karvex_windowshots --out <folder>: pictures of the plug-in window in its
// scenes, one PNG per scene, for review. Runs on a display (a virtual one
// will do; no window manager is needed).
#include "WindowHarness.h"

#include "support/DisplayAtoms.h"
#include "ui/editor/AboutPanel.h"

#include <cstdlib>
#include <iostream>

namespace
{
using namespace karvex::windowshots;

// The scenes, one picture each. A new scene is one function and one line in
// a SceneList::Add of its file; a panel's scenes go in a file of their own.
void firstOpening (WindowHarness& h)
{
    h.open();

    // As the about panel's own timer does, 2500 ms after the opening.
    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();
}

const SceneList::Add windowScenes { { "first-opening", firstOpening } };
}

int main (int argc, char** argv)
{
    juce::String outPath = "docs/window";
    juce::String only; // --only NAME: that scene alone

    for (int i = 1; i + 1 < argc; ++i)
    {
        if (juce::String (argv[i]) == "--out")
            outPath = argv[i + 1];
        if (juce::String (argv[i]) == "--only")
            only = argv[i + 1];
    }

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (outPath);

    // The scenes start from a fresh settings folder of their own, never the user's.
    char homeTemplate[] = "/tmp/karvex-windowshots-XXXXXX";
    if (const char* home = ::mkdtemp (homeTemplate))
        ::setenv ("HOME", home, 1);

    if (! karvex::prepareDisplayAtoms())
    {
        std::cerr << "karvex_windowshots needs a display (DISPLAY)\n";
        return 1;
    }

    int failures = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;

        for (const auto& scene : SceneList::all())
        {
            if (only.isNotEmpty() && only != scene.name)
                continue;

            // Each scene starts as its own run would: a home of its own and
            // an empty screen, so the pictures do not depend on which scenes
            // ran before.
            const auto sceneHome = juce::File (homeTemplate).getChildFile (scene.name);
            sceneHome.createDirectory();
            ::setenv ("HOME", sceneHome.getFullPathName().toRawUTF8(), 1);

            {
                WindowHarness harness (scene.variant);
                harness.folder = folder;
                scene.play (harness);
                failures += harness.snapshot (scene.name) ? 0 : 1;
            }

            auto& desktop = juce::Desktop::getInstance();

            for (int i = 0; i < desktop.getNumComponents(); ++i)
                if (auto* left = desktop.getComponent (i); left != nullptr && left->isVisible())
                {
                    std::cerr << scene.name << " leaves a window open: " << left->getName() << "\n";
                    ++failures;
                }
        }
    }

    juce::File (homeTemplate).deleteRecursively();
    return failures == 0 ? 0 : 1;
}
