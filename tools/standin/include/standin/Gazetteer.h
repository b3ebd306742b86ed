// The places the stand-in geocoder knows (tools/standin/data/gazetteer.tsv, made by the
// place-list generator) and how a typed name finds them: whole name or beginning, whatever
// its case and accents, the whole name first and then the most populous.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace standin {

struct GazetteerRegion {
    std::string countryCode;
    std::string countryName;
    std::string level1;
    // Empty where the data has no second-level region.
    std::string level2;
};

struct GazetteerPlace {
    std::string name;
    long long population = 0;
    double latitude = 0.0;
    double longitude = 0.0;
    std::uint32_t region = 0;
};

class Gazetteer {
  public:
    // A missing or unreadable file leaves the gazetteer empty: every name then finds nothing.
    static Gazetteer load(const std::filesystem::path& file);
    // Reads the generator's text form; lines it cannot read are skipped.
    static Gazetteer fromText(std::string_view text);

    // The form in which names are compared: each character of the fold table replaced by
    // its folded form, ASCII in lower case, every other character as it is.
    std::string fold(std::string_view utf8) const;

    // At most `limit` places whose folded name is the folded text or begins with it: those
    // whose whole name it is first, then by population, largest first. Nothing for a text
    // that folds to nothing.
    std::vector<const GazetteerPlace*> find(std::string_view name, std::size_t limit) const;

    const GazetteerRegion& regionOf(const GazetteerPlace& place) const {
        return regions_.at(place.region);
    }
    std::size_t size() const { return places_.size(); }

  private:
    void index();

    std::unordered_map<std::string, std::string> folds_;
    std::vector<GazetteerRegion> regions_;
    // Whether each region's country is known; places of the others are left out.
    std::vector<bool> regionKnown_;
    // Largest first, as the file lists them.
    std::vector<GazetteerPlace> places_;
    // Folded names with their place's position in places_, in name order.
    std::vector<std::pair<std::string, std::uint32_t>> byName_;
};

}  // namespace standin
