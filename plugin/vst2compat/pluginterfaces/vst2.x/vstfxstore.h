// Bank header of the FXB file layout, as JUCE's VST3 wrapper uses it when it
// frames the plug-in state in the VST2-compatible form (JUCE_VST3_CAN_REPLACE_VST2).
// Debian's JUCE ships without the VST2 headers; the wrapper needs only this one
// structure, and includes this file inside a namespace of its own.
//
// Layout: seven 32-bit fields, 128 reserved bytes, then the chunk's size and its
// first byte. The wrapper fills the fields big-endian itself and writes the first
// 160 bytes; the chunk follows them in the stream.
#pragma once

// No includes here: the wrapper includes this inside its own namespace, after
// the standard integer types are already declared.

struct fxBank
{
    int32_t chunkMagic;   // 'CcnK'
    int32_t byteSize;     // size of the rest of the bank
    int32_t fxMagic;      // 'FBCh' for a bank in chunk form
    int32_t version;
    int32_t fxID;         // the plug-in's unique id
    int32_t fxVersion;
    int32_t numPrograms;
    char future[128];

    union
    {
        struct
        {
            int32_t size;     // chunk size in bytes
            char chunk[1];    // the chunk's first byte
        } data;
    } content;
};

static_assert (sizeof (int32_t) * 7 + 128 + sizeof (int32_t) == 160,
               "the chunk of an fxBank starts at byte 160");
