// Positions of known places, from the optional place lists (noreg.txt, verda.txt), found by
// the names their forecast addresses carry; a place they do not know gets a position made up
// from its name. And the lists' places in their order, as tovo asks for their forecasts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "places/PlaceListText.h"
#include "standin/PlaceRequest.h"

namespace standin {

// How one place list lays out its records; field numbers count from 1.
struct PlaceListLayout {
    std::size_t fieldsPerRecord = 0;
    std::size_t latitudeField = 0;
    std::size_t longitudeField = 0;
    // The forecast addresses (Nynorsk, Bokmål, English) are the fields from this one on.
    std::size_t firstAddressField = 0;
    std::size_t addressFields = 3;
    // The English name; tovo requests the last address, the English one.
    std::size_t nameField = 0;
    bool norwegian = false;
};

inline constexpr PlaceListLayout kNorwegianLayout{kNoregFieldCount, 9, 10, 12, 3, 2, true};
inline constexpr PlaceListLayout kWorldLayout{kVerdaFieldCount, 12, 13, 15, 3, 4, false};

// A record of a list: its name as the list writes it and the place its English forecast
// address names, whose forecast the service gives.
struct ListedPlace {
    std::string name;
    PlaceRequest place;
};

class PlaceDirectory {
  public:
    // Missing or unreadable lists leave the directory empty for that part of the world.
    static PlaceDirectory load(const std::filesystem::path& folder);

    // Records are cut as tovo cuts them (places/PlaceListText.h): a record's line break is
    // part of its first field, and a last record without its final TAB still counts. Each
    // record is known by the names of each of its addresses, as a request for it carries
    // them (a name outside ISO-8859-1 stands there in plain letters, not as the list shows
    // it); the first record with an address wins.
    void addList(std::string_view text, const PlaceListLayout& layout);

    std::optional<Coordinates> find(const PlaceRequest& place) const;
    // The records that gave a position.
    std::size_t size() const { return records_; }

    // Every record with a name and an English forecast address, in list order.
    const std::vector<ListedPlace>& norwegianPlaces() const { return norwegianPlaces_; }
    const std::vector<ListedPlace>& worldPlaces() const { return worldPlaces_; }

  private:
    std::unordered_map<std::string, Coordinates> byAddress_;
    std::size_t records_ = 0;
    std::vector<ListedPlace> norwegianPlaces_;
    std::vector<ListedPlace> worldPlaces_;
};

// Norway lies between 58 and 71 degrees north; elsewhere anywhere from 45 south to 65 north.
Coordinates madeUpPosition(const PlaceRequest& place);
Coordinates positionOf(const PlaceRequest& place);

}  // namespace standin
