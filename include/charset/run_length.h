// Packing Unicode text into blocks. A compressed block holds only the low bytes of units that share
// their high byte; a raw block holds whole units, low byte first.
#pragma once

#include "charset/session.h"

/// Set in a block's `info` when it is compressed; the shared byte is then the high byte of `info`.
inline constexpr uint16_t KQSTR_RLE_COMPRESSED = 1;

/// Encodes one block of at most `size` / 2 units and moves `*text` past them. The block is empty at
/// the terminator.
BRV_EXPORT kqtSTATUS KQSTRRUNLENENCODE(uint8_t* block, const char16_t** text, uint16_t size,
                                       uint16_t* written, uint16_t* info);

/// Decodes a block of `size` bytes and terminates the text.
BRV_EXPORT kqtSTATUS KQSTRRUNLENDECODE(char16_t* text, const uint8_t* block, uint16_t size,
                                       uint16_t info);
