#pragma once

#include "librarian/FileResults.h"
#include "librarian/LibRowList.h"
#include "ui/widgets/ListenerList.h"

#include <functional>
#include <memory>

namespace karvex
{

class Bank_Program;
class FileMan;
class KarvexAudioProcessor;

/** Told about selections, right presses and double clicks in the preset list. */
class PlugFileListener
{
public:
    virtual ~PlugFileListener() = default;

    /** code 65 after a selection, 90 or 88 after a right press on a row; value 0. */
    virtual void presetListChanged (int code, int value) = 0;

    /** A double click on the list; both 0. */
    virtual void presetListActivated (int, int) = 0;
};

/** The list of the Program Bank's 300 entries on the preset-bank page: number,
    name and category of each, a selection, and the scrolling of LibRowList. */
class Plugin_File : public LibRowList
{
public:
    Plugin_File (KarvexAudioProcessor* processor, const juce::String& name);
    ~Plugin_File() override;

    void addListener (PlugFileListener* listener)    { listeners.add (listener); }

    /** Forgets selection and scrolling, takes the column widths and lists the
        300 entries in order. */
    void setColumns (juce::Array<int> widths);

    /** Selects a row without telling anyone and shows it. */
    void setSelectedRow (int row);

    /** Selects a row, scrolls it into view and reports code 65. */
    void selectRowAndNotify (int row);

    void scrollToRow (int row, bool keepTop);

    /** As LibRowList's, but a request equal to the last one changes nothing
        more than the position's limits. */
    void setScrollPosition (int position) override;

    void notifyListChanged (int code);

    /** Every entry k of the Program Bank takes program k of the bank (bytes
        past a short bank's end as 0). */
    void copyBankToPresets (const Bank_Program& bank);

    /** An all-data file chosen by the user becomes the Program Bank. done gets
        whether it did and the loader's result (its refusal, or a cancel). */
    void loadRawProgramBank (std::function<void (bool, const FileLoadResult&)> done);

    juce::Image renderRow (int row, bool selected) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    static constexpr int selectedCode = 65, rightClickCode = 90, rightClickThirdColumnCode = 88;
    static constexpr int thirdColumnX = 180;

    KarvexAudioProcessor* const processor;
    juce::Array<int> rows;
    int selectedProgram = -1;
    juce::Array<int> columnWidths;
    int columnsInUse = 0;

    static constexpr int noRequest = std::numeric_limits<int>::min();
    int lastRequestedPosition = noRequest;

private:
    WidgetListenerList<PlugFileListener> listeners;
    std::unique_ptr<FileMan> fileMan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};

} // namespace karvex
