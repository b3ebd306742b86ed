/*
 * Collects banner images from a folder as raw PNG bytes, each banner being a pair of files that
 * share a number, one plain and one marked @2x. The bytes are not decoded or checked here.
 */
#include "standin/HouseBanners.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace standin {

namespace {

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<HouseBanner> loadHouseBanners(const std::filesystem::path& folder) {
    std::vector<HouseBanner> banners;
    for (int n = 1;; ++n) {
        const std::string name = "houseBanner" + std::to_string(n);
        auto png = readFile(folder / (name + ".png"));
        auto png2x = readFile(folder / (name + "@2x.png"));
        // Numbering starts at 1 and must have no gaps: with complete pairs 1, 2 and 4, the loop
        // stops at 3 and returns two banners. A number with just one of its files also ends the
        // list.
        if (!png || !png2x) break;
        banners.push_back({std::move(*png), std::move(*png2x)});
    }
    return banners;
}

}  // namespace standin
