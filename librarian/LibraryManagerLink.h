#pragma once

#include "librarian/ManagerKeyStrip.h"
#include "ui/widgets/WinMovCan.h"

namespace karvex
{

class MainComp;

/** The main window's ear on the library manager window's key strip: Up and
    Down step the list of the page shown, every other key is the main
    window's (MainComp::keyCommand). The window's tool strip reports to the
    main window itself (MainComp::winToolClicked). */
class LibraryManagerLink : public ManagerKeyStrip::Listener
{
public:
    explicit LibraryManagerLink (MainComp& main) : mainComp (main) {}

    bool keyCommand (int sourceId, int keyCode, bool shift, bool alt, bool ctrl, bool command) override;
    void keyPlayMouseDown (int, int) override {}
    void keyPlayMouseDrag (int, int) override {}

    static constexpr int upCode = 30, downCode = 31;

private:
    MainComp& mainComp;

    JUCE_DECLARE_NON_COPYABLE (LibraryManagerLink)
};

} // namespace karvex
