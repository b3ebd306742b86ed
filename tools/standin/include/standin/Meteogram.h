// The meteogram image the service answers beside every forecast document: a PNG of the same
// made-up forecast, drawn with the application's own weather symbols and wind arrows.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "standin/PlaceForecast.h"
#include "standin/PlaceRequest.h"

namespace standin {

// The application's rendered images a meteogram is drawn with (the weather symbols "N.png"
// and the wind arrows "pil1.png" to "pil13.png"), read once. A missing image is left out of
// the drawing.
class MeteogramArt {
  public:
    MeteogramArt();
    static MeteogramArt load(const std::filesystem::path& folder, const SymbolTable& symbols);

    struct Images;
    const Images& images() const { return *images_; }

  private:
    std::shared_ptr<const Images> images_;
};

// The PNG of the place's forecast, MeteogramLayout::kWidth × kHeight pixels.
std::string meteogramPng(const PlaceRequest& place, const PlaceForecast& forecast,
                         const MeteogramArt& art);

}  // namespace standin
