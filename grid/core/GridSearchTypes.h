#pragma once
// The text search's action and options, which the grid's search members and
// the search bar part that carries them out share.

enum TSearchAction { saFindFirst, saFindPrevious, saFindNext };
// Search options (a set of these bits).
using TFindParams = unsigned;
enum : unsigned {
    soCaseSensitive = 1u << 0,
    soAtStart = 1u << 1,
    soCurrentColOnly = 1u << 2,
    soSelectFound = 1u << 3,
    soPlainText = 1u << 4,
    soBackward = 1u << 5,
    soPresetColumn = 1u << 6,
};
