// The text form of the built-in place lists: fields that end at a TAB, a fixed number of them
// to a record. Standard C++ only, so that the stand-in service reads the lists as tovo does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

// Fields per record in each list.
inline constexpr std::size_t kNoregFieldCount = 14;
inline constexpr std::size_t kVerdaFieldCount = 17;

// The pieces between TABs, empty ones included; the empty text is one empty piece. Line
// breaks are no separators and stay in the pieces. Records are the pieces taken N at a time;
// fewer than N left at the end make no record, so a missing final TAB loses nothing.
inline std::vector<std::string_view> piecesSeparatedByTab(std::string_view text) {
    std::vector<std::string_view> pieces;
    pieces.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\t')) + 1);
    std::size_t start = 0;
    for (std::size_t tab = text.find('\t'); tab != std::string_view::npos;
         tab = text.find('\t', start)) {
        pieces.push_back(text.substr(start, tab - start));
        start = tab + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}
