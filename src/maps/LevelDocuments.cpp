/*
 * Maps a level number to its document text through a table of functions, calling only the one
 * asked for.
 */
#include "maps/LevelDocuments.h"

std::string_view levelDocumentText(uint32_t n) {
    using Fn = std::string_view (*)();
    // Entries stand in level order, since position alone decides which level a function serves.
    static constexpr Fn table[] = {
        corvilane_level_document_1,  corvilane_level_document_2,  corvilane_level_document_3,
        corvilane_level_document_4,  corvilane_level_document_5,  corvilane_level_document_6,
        corvilane_level_document_7,  corvilane_level_document_8,  corvilane_level_document_9,
        corvilane_level_document_10, corvilane_level_document_11, corvilane_level_document_12,
        corvilane_level_document_13, corvilane_level_document_14, corvilane_level_document_15,
        corvilane_level_document_16, corvilane_level_document_17, corvilane_level_document_18,
        corvilane_level_document_19, corvilane_level_document_20, corvilane_level_document_21,
        corvilane_level_document_22, corvilane_level_document_23, corvilane_level_document_24,
        corvilane_level_document_25, corvilane_level_document_26, corvilane_level_document_27,
        corvilane_level_document_28, corvilane_level_document_29, corvilane_level_document_30,
        corvilane_level_document_31,
    };
    // Levels count from 1, the table from 0: 31 reads table[30], while 0 and 32 give an empty
    // view. The bound must match the table's length.
    if (n < 1 || n > 31) return {};
    return table[n - 1]();
}
