// The stand-in ad network's banners: tovo's own house banners, rendered by the build from
// SVG as houseBannerN.png (468 × 60) and houseBannerN@2x.png into the resource folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace standin {

struct HouseBanner {
    std::string png;    // 1x
    std::string png2x;  // the same banner at twice the pixels
};

// houseBanner1, houseBanner2, ... in that order, up to the first that is missing (both sizes
// must be there). None when the folder holds none.
std::vector<HouseBanner> loadHouseBanners(const std::filesystem::path& folder);

}  // namespace standin
