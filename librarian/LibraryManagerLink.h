#pragma once

#include "librarian/ManagerKeyStrip.h"
#include "ui/widgets/WinMovCan.h"

namespace karvex
{

class MainComp;

/** The main window's ear on the library manager window: its window tools
    (the close icon, and Escape and DONE, which report through it, hide the
    window; 120 minimises it, 121 switches full screen), and keys on
    the manager's key strip reach the main window, Up and Down stepping the
    list of the page shown. */
class LibraryManagerLink : public winToolListener,
                           public ManagerKeyStrip::Listener
{
public:
    explicit LibraryManagerLink (MainComp& main) : mainComp (main) {}

    void winToolClicked (WinMovCan* source, int zone) override;

    bool keyCommand (int sourceId, int keyCode, bool shift, bool alt, bool ctrl, bool command) override;
    void keyPlayMouseDown (int, int) override {}
    void keyPlayMouseDrag (int, int) override {}

    static constexpr int upCode = 30, downCode = 31;
    static constexpr int minimiseZone = 120, fullScreenZone = 121;

private:
    MainComp& mainComp;

    JUCE_DECLARE_NON_COPYABLE (LibraryManagerLink)
};

} // namespace karvex
