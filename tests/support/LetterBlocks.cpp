/*
 * Works out the letter index by scanning the whole list once per letter, then keeps the finished
 * rows in a map that the returned function looks up.
 */
#include "support/LetterBlocks.h"

#include <map>
#include <memory>
#include <string>

#include "places/PlaceListFile.h"
#include "platform/Unicode.h"

namespace tovo::test {

std::vector<PlaceLetterBlock> letterBlocksOf(const platform::ObjectList& sorted, char32_t letter) {
    std::vector<PlaceLetterBlock> runs;
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (platform::firstCodePoint(platform::lowercaseString(englishNameOf(*sorted[i]))) !=
            letter) {
            continue;
        }
        // A match right after the last run extends it, otherwise a new run starts: matches at 4, 5
        // and 9 give {4, 2} and {9, 1}.
        if (!runs.empty() && runs.back().first + runs.back().count == i) {
            ++runs.back().count;
        } else {
            runs.push_back({i, 1});
        }
    }
    return runs;
}

std::function<const std::vector<PlaceLetterBlock>&(char32_t)> letterIndexOf(
    const platform::ObjectList& sorted) {
    auto rows = std::make_shared<std::map<char32_t, std::vector<PlaceLetterBlock>>>();
    for (const char32_t letter : std::u32string(U"abcdefghijklmnopqrstuvwxyz\u00e6\u00f8\u00e5"))
        (*rows)[letter] = letterBlocksOf(sorted, letter);
    (*rows)[U'\u00f6'] = {{0, sorted.size()}};
    // The function shares ownership of the rows, so a returned reference stays valid while a copy
    // of the function lives.
    return [rows](char32_t letter) -> const std::vector<PlaceLetterBlock>& {
        // Static, so that a letter without a row can also be answered by reference.
        static const std::vector<PlaceLetterBlock> none;
        auto it = rows->find(letter);
        return it == rows->end() ? none : it->second;
    };
}

}  // namespace tovo::test
