// The window's content: building it, laying it out, its size and zoom, and
// taking it down. The model's events are in MainCompEvents.cpp.
#include "ui/editor/MainComp.h"

#include "librarian/BankComp.h"
#include "librarian/FileMan.h"
#include "librarian/Pesk_Program.h"
#include "librarian/Lib_Manager_Win.h"
#include "model/EditorGeometry.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/ContainerClass.h"
#include "ui/editor/MenuRunner.h"
#include "ui/editor/OscSelect.h"
#include "ui/editor/PanelStandIns.h"
#include "ui/editor/MsgCont.h"
#include "ui/editor/ProgBar.h"
#include "ui/editor/MidiSyncPanel.h"
#include "ui/editor/WriteSnd.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

namespace Geo = EditorGeometry;

namespace
{
    void bringToFrontOfWindow (juce::Component& c)
    {
        c.setAlwaysOnTop (false);
        c.setAlwaysOnTop (true);
    }

    /** The mouse cursors the window's controls show, made once for the
        process. The window system makes a cursor afresh (looking through the
        cursor theme's files and asking the display) whenever no component
        holds one, so without these every opening made each one again. Kept
        until JUCE shuts down, which takes them down before the window system
        they belong to. */
    class KeptCursors : private juce::DeletedAtShutdown
    {
    public:
        static void keep()
        {
            // The desktop (and with it the window system) first, so that it
            // is taken down after these.
            juce::Desktop::getInstance();
            getInstance();
        }

        KeptCursors()
        {
            // The window's resize corner, the keyboard's keys, its divider,
            // the key-play strip and the zoom grip.
            for (auto type : { juce::MouseCursor::BottomRightCornerResizeCursor, juce::MouseCursor::PointingHandCursor,
                               juce::MouseCursor::LeftRightResizeCursor, juce::MouseCursor::UpDownResizeCursor })
                cursors.emplace_back (type);
        }

        ~KeptCursors() override { clearSingletonInstance(); }

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (KeptCursors)

    private:
        std::vector<juce::MouseCursor> cursors;
    };

    JUCE_IMPLEMENT_SINGLETON (KeptCursors)
}

MainComp::MainComp (KarvexAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner),
      processor (&owner),
      model (owner.model)
{
    initialise();
    model.editorReady = true;
}

MainComp::~MainComp()
{
    // Hidden first: each child removed asks whether it is showing, and while
    // the window is, that question goes up to the window system (is the
    // window minimised?), once per control of the panels.
    setVisible (false);
    deleteChildren();
    cancelPendingUpdate();
    stopTimer();

    // A closed window keeps no picture of its size; the next one builds its own.
    auto& skin = model.getSkin();
    skin.setMainBackground ({});
    skin.panelBackground = {};
}

std::vector<SkinPicture> MainComp::picturesOpeningNeeds (const MidiCntrState& model)
{
    // In the order the opening needs them.
    std::vector<SkinPicture> pictures { SkinPicture::knobStrip, SkinPicture::selectorStrip,
                                        SkinPicture::lcdPanel, SkinPicture::envelopeFrame };

    if (model.backgroundTileNeedsTexture())
        pictures.push_back (SkinPictures::textureFor (model.modelVariant));

    if (! model.editorOpenedOnce)
        pictures.push_back (SkinPicture::aboutArtwork);

    return pictures;
}

void MainComp::initialise()
{
    // Events queued while no window was open are stale: the steps below read
    // the whole model afresh. Emptying the queue together with the
    // registration loses no event posted after it.
    {
        const juce::ScopedLock sl (model.lock);
        model.addStateListener (this);
        model.eventQueue.clearQuick();
    }

    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        model.displayArea = display->userArea;

    auto& skin = model.getSkin();
    KeptCursors::keep();
    skin.loadEditorImages();
    skin.loadDisplayImage();

    // A transfer of a closed window does not go on into the new one, and
    // the answer it still waits for overwrites nothing.
    model.endBankReceive();
    model.bankTransmitRunning = false;
    model.transferCode = -1;

    bankListView = std::make_unique<BankComp> (processor);
    addChildComponent (*bankListView);
    bankListView->grid.addListener (this);
    bankListView->okButton.addListener (this);
    bankListView->addChangeListener (this);

    appBar = std::make_unique<AppBar> (Geo::barHeight, processor);
    addAndMakeVisible (*appBar);
    appBar->setBounds (0, 0, 800, Geo::barHeight);
    appBar->channelLabel.addChangeListener (this);
    appBar->presetManagerButton.addChangeListener (this);
    appBar->display.addChangeListener (this);
    updateChannelLabel();

    for (auto* b : appBar->sectionButtons)
        b->addListener (this);

    appBar->viewButton.addListener (this);

    editorPanel = std::make_unique<EditorPanel> (processor);
    addChildComponent (*editorPanel);
    editorPanel->addChangeListener (this);

    for (auto* b : appBar->menuButtons)
        b->addListener (this);

    appBar->addChangeListener (this);
    editorPanel->zoomGrip.addChangeListener (this);
    editorPanel->setBounds (0, Geo::barHeight, getWidth(),
                            Geo::openingPanelHeight (model.getSettingInt (SettingsBlock::editPageHeight)));
    editorPanel->setVisible (true);

    keyboardPanel = std::make_unique<KeyBrd> (&model);
    addChildComponent (*keyboardPanel);
    keyboardPanel->addChangeListener (this);
    keyboardPanel->keyPlayStrip.addListener (this);   // the window takes the strip's key commands
    keyboardPanel->setAlwaysOnTop (true);
    keyboardPanel->setVisible (true);

    model.keyboardScale = 1.0f;
    keyboardPanel->applyScale (1.0f, model.getEditorHeight() + 18, getWidth(),
                               Geo::openingKeyboardHeight (model.getSettingInt (SettingsBlock::keyboardY),
                                                           model.getSettingInt (SettingsBlock::keyboardHeight)));

    setBounds (getX(), getY(), model.getEditorWidth(), model.getEditorHeight());

    if (! model.editorOpenedOnce)
        toggleAboutPanel (aboutPanelMs);

    model.editorOpenedOnce = true;

    layoutChildren();

    model.sendDeviceInquiry();
    refreshAllSections();
}

void MainComp::layoutChildren()
{
    const int w = getWidth(), h = getHeight();

    appBar->setBounds (appBar->getX(), appBar->getY(), w - appBar->getX(), Geo::barHeight);

    // What the keyboard panel shows of itself below the page: all of it, or the strip.
    const int keyboardPart = model.keyboardShown ? keyboardPanel->getHeight() : Geo::hiddenKeyboardStrip;

    if (model.bankListShown)
    {
        bringToFrontOfWindow (*bankListView);
        editorPanel->setBounds (Geo::bankListWidth, Geo::barHeight, w - Geo::bankListWidth, editorPanel->getHeight());
        bankListView->layoutForHeight (editorPanel->getHeight());
    }
    else
    {
        // Also under the write dialog, so that it is in place when the dialog goes.
        editorPanel->setBounds (0, Geo::barHeight, w, editorPanel->getHeight());
    }

    if (writeDialogOpen && writeDialog != nullptr)
    {
        // The dialog ends where the keyboard's shown part begins, so nothing
        // of the keyboard lies over WRITE and CANCEL.
        bringToFrontOfWindow (*writeDialog);
        writeDialog->setLayout (w, juce::jmax (0, h - Geo::barHeight - keyboardPart));
        keyboardPanel->applyScale (model.keyboardScale, writeDialog->getBottom(), w, Geo::keyboardHeight);

        // The panel keeps its place when its width is unchanged: a keyboard
        // dragged up, or left below a taller page, would cover the buttons.
        keyboardPanel->setTopLeftPosition (0, writeDialog->getBottom());
    }
    else
    {
        keyboardPanel->applyScale (model.keyboardScale, editorPanel->getBottom(), w, Geo::keyboardHeight);
    }

    if (aboutPanel != nullptr && aboutPanel->isVisible())
        aboutPanel->fitToParent (w, h);

    if (oscChooser != nullptr)
    {
        oscChooser->setBounds (0, 0, w, h);
        oscChooser->setLayout (0, 0, w, h);
    }

    if (midiSetupOpen && midiSetupPage != nullptr)
    {
        midiSetupPage->fitToWindow (w, h);
        bringToFrontOfWindow (*midiSetupPage);
    }

    // In front of the keyboard panel, which placing it just brought forward.
    if (programFinder != nullptr)
    {
        programFinder->fitToWindow (w, h);
        bringToFrontOfWindow (*programFinder);
    }

    // The boxes cover the whole window, in front of the panels just brought
    // forward (MainCompTransfers.cpp).
    for (juce::Component* box : { static_cast<juce::Component*> (progressBox.get()),
                                  static_cast<juce::Component*> (messageBox.get()) })
        if (box != nullptr)
            box->setBounds (0, 0, w, h);

    keepBoxesInFront();
}

void MainComp::paint (juce::Graphics& g)
{
    const auto* skin = model.skin.get();

    if (skin != nullptr && skin->getMainBackground().isValid())
        g.drawImageAt (skin->getMainBackground(), 0, 0);
    else
        g.fillAll (juce::Colours::black);
}

void MainComp::resized()
{
    auto& skin = model.getSkin();

    // The background's tiles and gradient are fixed to the window's corner,
    // so a larger one cut at the window's size is the same picture: a drag
    // that grows the window builds it again only every quarter or so. An
    // opening window builds it once, at the size it settles at; only growing
    // adds room.
    if (skin.getMainBackground().isNull())
    {
        if (openingSettled)
            model.buildMainBackground (getWidth(), getHeight());
    }
    else if (skin.getMainBackground().getWidth() < getWidth() || skin.getMainBackground().getHeight() < getHeight())
    {
        model.buildMainBackground (juce::jmax (getWidth(), juce::jmin (Geo::maxWidth, getWidth() + getWidth() / 4)),
                                   getHeight() + getHeight() / 4);

        // A section that reached past the old background kept black there in
        // its picture, which the grown window now shows: the page's and the
        // bar's own (volume, pan, the split key).
        if (editorPanel != nullptr)
            editorPanel->repaintSections();

        if (appBar != nullptr)
            appBar->sectionPanel.repaintWithControls();
    }

    // The first window of the processor's life is still being built.
    if (! model.editorReady)
        return;

    layoutChildren();
    keepLayout();
}

void MainComp::keepLayout()
{
    // The position is kept for nobody to read: x, then y two bytes further on.
    const auto position = getScreenPosition();
    model.setSettingInt (SettingsBlock::editorPosition, position.x);
    model.setSettingInt (SettingsBlock::editorPosition + 2, position.y);
    model.setSettingInt (SettingsBlock::editorWidth, getWidth());
    model.setSettingInt (SettingsBlock::editorHeight, getHeight());
    model.setSettingInt (SettingsBlock::editorReserved, 0);
    model.setSettingInt (SettingsBlock::keyboardY, keyboardPanel->getY());
    model.setSettingInt (SettingsBlock::keyboardWidth, keyboardPanel->getWidth());
    model.setSettingInt (SettingsBlock::keyboardHeight, keyboardPanel->getHeight());
    model.setSettingInt (SettingsBlock::editorZoom, (int) (editorPanel->scale * 1000.0f));
}

void MainComp::openingSizeSettled()
{
    openingSettled = true;

    if (model.getSkin().getMainBackground().isNull())
        model.buildMainBackgroundAside (getWidth(), getHeight());
}

void MainComp::setContentSize (int width, int height)
{
    setBounds (getX(), getY(), width, height);
    sendChangeMessage();
}

//==============================================================================
void MainComp::applyEditorScale (int mode, float height)
{
    if (model.bankListShown)
        closeBankList();

    if (mode == zoomMenuAtGrip)
    {
        // The rest waits for the answer; the runner calls back only while the
        // grip, and so this component, still exists.
        showZoomMenu (editorPanel->zoomGrip, [this] (float chosen)
        {
            if (chosen >= 10.0f)
                finishEditorScale (zoomMenuAtGrip, chosen);
        });
        return;
    }

    finishEditorScale (mode, height);
}

void MainComp::finishEditorScale (int mode, float height)
{
    zoomFollowingGrip = mode == zoomResizeStarted || (mode == zoomResizing && zoomFollowingGrip);

    editorPanel->closeMagnifiedSection();
    editorPanel->scrollBar.setValue (0);
    editorPanel->scrollBar.notifyValueChanged();

    // A zoom never makes the window taller than the display it is on (the
    // smallest panel excepted): the keyboard would go below the screen.
    if (height >= (float) Geo::smallestRequest)
    {
        auto area = model.displayArea;

        if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
            area = display->userArea;

        if (area.getHeight() > 0)
        {
            const int keyboardPart = model.keyboardShown ? keyboardPanel->getHeight() : Geo::hiddenKeyboardStrip;
            const int largestPanel = juce::jmax (Geo::smallestPanel, area.getHeight() - Geo::barHeight - keyboardPart);
            height = juce::jmin (height, (float) largestPanel);
        }
    }

    // The scale last set is kept (bytes 28-31) when the panel it made is asked for again.
    const auto zoom = Geo::zoomForHeight (height, model.getEditorScale(), model.maxEditorScale);

    if (! zoom.applies)
        return;

    const int w = getWidth();
    const int d = zoom.panelHeight;

    // An open write dialog keeps the room the window grew for it, as it
    // grows the window when opened at this zoom.
    const int panelsHeight = Geo::contentHeight (d, model.keyboardShown, keyboardPanel->getHeight());
    const int content = writeDialogOpen ? juce::jmax (panelsHeight, writeDialogRoom()) : panelsHeight;

    if (content != getHeight())
        setBounds (getX(), getY(), w, content);

    auto placePanel = [this, w, d] { editorPanel->setBounds (editorPanel->getX(), editorPanel->getY(), w, d); };

    switch (mode)
    {
        case zoomResizeStarted:
            placePanel();
            break;

        case zoomResizing:
            placePanel();

            if (zoomFollowingGrip)
                editorPanel->setScaleWhileDragging (zoom.scale);
            else
                editorPanel->setScale (zoom.scale);
            break;

        case zoomResizeEnded:
            editorPanel->setViewSize (w, d);
            editorPanel->setScale (zoom.scale);
            zoomChosenByUser = true;
            sendChangeMessage();
            break;

        case zoomMenuAtGrip:
        case zoomChosen:
            placePanel();
            editorPanel->setViewSize (w, d);
            editorPanel->setScale (zoom.scale);
            zoomChosenByUser = true;
            sendChangeMessage();
            break;

        default:
            break;
    }

    // Below the page, or below the write dialog while it is open.
    if (writeDialogOpen)
        layoutChildren();
    else
        keyboardPanel->setTopLeftPosition (0, editorPanel->getY() + d);

    editorPanel->zoomGrip.zoomPercent = zoom.percent;
    editorPanel->zoomGrip.repaint();

    // The resize above wrote the layout before the panel took its zoom and
    // the keyboard its place below it: written again as they now are, which
    // is what a window opening at this zoom works out.
    if (model.editorReady)
        keepLayout();

    sendChangeMessage();
}

void MainComp::showZoomMenu (juce::Component& target, std::function<void (float)> onHeight)
{
    static constexpr int percents[] = { 33, 50, 75, 100, 125, 150 };

    juce::PopupMenu menu;

    for (int p : percents)
        menu.addItem (p, juce::String (p) + "%");

    showMenu (std::move (menu), target, [onHeight = std::move (onHeight)] (int id)
    {
        if (onHeight)
            onHeight (id == 0 ? -1.0f : (float) id / 100.0f * (float) Geo::basePanelHeight);
    });
}

void MainComp::updateChannelLabel()
{
    appBar->channelLabel.setText ("Channel: " + juce::String (model.midiChannel.get()));
}

//==============================================================================
void MainComp::deleteChildren()
{
    managerWindow.reset();
    managerToolStrip = nullptr;
    managerWindowTools.reset();

    // The panels over the window go before what they cover.
    if (aboutPanel != nullptr && aboutPanel->isCurrentlyModal (false))
        aboutPanel->exitModalState (0);

    oscChooser.reset();
    programFinder.reset();
    writeDialog.reset();
    midiSetupPage.reset();
    retiredPanels.panels.clear();

    model.removeStateListener (this);

    // The boxes leave their modal state with the window; a transfer's flags
    // stay for the next window to clear.
    stopTimer();
    if (progressBox != nullptr)
        progressBox->exitModalState (0);
    if (messageBox != nullptr)
        messageBox->exitModalState (0);
    progressBox.reset();
    messageBox.reset();

    bankListView.reset();
    editorPanel.reset();
    aboutPanel.reset();
    keyboardPanel.reset();
    appBar.reset();

    // The MIDI setup page, with the global settings page it may hold.
    midiSetupPage.reset();
}

} // namespace karvex
