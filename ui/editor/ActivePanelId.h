#pragma once

namespace karvex
{

/** Which panel is in front for the keys: the key-play strip reports it as
    its source id, so a key command knows whom it is for. */
struct ActivePanelId
{
    static constexpr int none = 0;             // the editor panel
    static constexpr int bankList = 103;       // program-bank view
    static constexpr int writeDialog = 105;
    static constexpr int midiSetup = 107;
    static constexpr int about = 108;
    static constexpr int managerKeys = 110;    // the library manager window's own key strip
    static constexpr int presetBankList = 111; // no strip reports it
};

} // namespace karvex
