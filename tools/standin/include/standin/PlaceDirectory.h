// Positions of known places, from the optional place lists (noreg.txt, verda.txt);
// a place they do not know gets a position made up from its name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "places/PlaceListText.h"
#include "standin/PlaceRequest.h"

namespace standin {

// How one place list lays out its records; field numbers count from 1.
struct PlaceListLayout {
    std::size_t fieldsPerRecord = 0;
    std::size_t nameField = 0;
    std::size_t latitudeField = 0;
    std::size_t longitudeField = 0;
};

inline constexpr PlaceListLayout kNorwegianLayout{kNoregFieldCount, 2, 9, 10};
inline constexpr PlaceListLayout kWorldLayout{kVerdaFieldCount, 4, 12, 13};

class PlaceDirectory {
  public:
    // Missing or unreadable lists leave the directory empty for that part of the world.
    static PlaceDirectory load(const std::filesystem::path& folder);

    // Records are cut as tovo cuts them (places/PlaceListText.h): a record's line break is
    // part of its first field, and a last record without its final TAB still counts. The
    // first record with a name wins.
    void addList(std::string_view text, const PlaceListLayout& layout, bool norwegian);

    std::optional<Coordinates> find(const PlaceRequest& place) const;
    std::size_t size() const { return norway_.size() + world_.size(); }

  private:
    std::unordered_map<std::string, Coordinates> norway_;
    std::unordered_map<std::string, Coordinates> world_;
};

// Norway lies between 58 and 71 degrees north; elsewhere anywhere from 45 south to 65 north.
Coordinates madeUpPosition(const PlaceRequest& place);
Coordinates positionOf(const PlaceRequest& place);

}  // namespace standin
