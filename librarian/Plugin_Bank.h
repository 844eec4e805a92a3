#pragma once

#include "librarian/LibBut.h"
#include "librarian/Plugin_File.h"
#include "librarian/PresetFiles.h"
#include "librarian/TextPrompts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class FileMan;
class KarvexAudioProcessor;

/** The PRESET BANK page of the library manager: the Program Bank (the
    programs the host keeps in its project) in the preset list, and the
    buttons that load and save preset and preset-bank files, rename an entry,
    store the program being edited into an entry and close the manager.
    Selecting an entry makes it the host's current program at once. */
class Plugin_Bank : public juce::Component,
                    public LibButListener,
                    public textmsgListener,
                    public PlugFileListener,
                    public juce::ChangeBroadcaster,
                    public textSetCurListener
{
public:
    explicit Plugin_Bank (KarvexAudioProcessor* processor);
    ~Plugin_Bank() override;

    enum ButtonIndex { loadIndex, saveIndex, applyIndex, renameIndex, setCurrentIndex, doneIndex };

    static constexpr int loadId = 1211, saveId = 1209, applyId = 1206, renameId = 1203,
                         setCurrentId = 1316, doneId = 1201;
    static constexpr int doneChangeCode = 1113;
    static constexpr int messageRequestId = 0;   // a prompt that only tells

    // LOAD and SAVE menu items
    static constexpr int loadPresetItem = 11, loadPresetBankItem = 10, loadProgramBankItem = 14,
                         loadAllDataItem = 1000, savePresetItem = 21, savePresetBankItem = 20;

    void showSetCurrentBox();
    void updateButtons();
    void showLoadMenu();
    void showSaveMenu();
    void renameSelected();
    void showPrompt (const juce::String& title, const juce::String& text, int category,
                     const juce::String& cancelCaption, const juce::String& okCaption, int value);
    void notifyDone();

    /** Shows a message on the page's prompt with an OK button alone. */
    void showMessage (const juce::String& message);

    void savePreset();
    void savePresetBank();
    void loadPreset();
    void loadPresetBank();

    /** The SAVE menu's first item: the current host program's entry name
        (stored as 0 first when there is none yet). */
    juce::String getSavePresetItemText();

    void paint (juce::Graphics& g) override;
    void resized() override;

    void libButClicked (LibBut* button, int id) override;
    void libButEntered (LibBut* button, int id) override;
    void libButExited (LibBut* button, int id) override;

    void textMsgOk (int requestId, int value) override;
    void textMsgNo (int requestId, int value) override;
    void textMsgCancel (int requestId, int value) override;

    void presetListChanged (int code, int value) override;
    void presetListActivated (int, int) override;

    void setCurrentOk (int entryIndex) override;
    void setCurrentCancel() override;

    LibBut* getButton (int index) const noexcept     { return buttons[index]; }

    KarvexAudioProcessor* const processor;
    std::unique_ptr<Plugin_File> presetList;
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<juce::Label> helpLabel;
    std::unique_ptr<TextInputCont> prompt;
    std::unique_ptr<TextSetCurCont> setCurrentBox;
    int changeCode = 0;

private:
    int currentHostProgramOrZero();
    void saveChunk (int kind, const juce::String& defaultName, bool wholeBank);
    void loadChunk (int kind, PresetFiles::Kind fileKind);
    void runLoadItem (int id);

    /** Makes the prompt or box at its first use, then lays it over the whole
        page with its text field shown. */
    template <typename Box>
    void showOverPage (std::unique_ptr<Box>& box);

    // Last, so that it goes first: a dialog's late answer then runs nothing.
    std::unique_ptr<FileMan> fileMan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};

} // namespace karvex
