/*
 * Turns the two bundled TAB-separated texts into one list of place records in English-name order.
 * A text is read, cut into views by piecesSeparatedByTab, grouped by appendRecords, which stores
 * each piece through a table of setters, and at last sorted on keys computed beforehand. The views
 * point into the text, so the text must outlive them, while the finished records own copies.
 * Sorting comes last because the letter index and the search keys refer to positions in the final
 * order.
 */
#include "places/PlaceListFile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Log.h"
#include "platform/Unicode.h"

namespace {

template <class Record>
using FieldSetter = void (Record::*)(platform::Text);

// Field k of a record in the file is stored by setter k.
const std::array<FieldSetter<PlaceNO>, kNoregFieldCount> kNoregFields = {
    &PlaceNO::setKommunenr,   &PlaceNO::setStedsnavnEN, &PlaceNO::setPri,
    &PlaceNO::setStedstypeNN, &PlaceNO::setStedstypeBM, &PlaceNO::setStedstypeEN,
    &PlaceNO::setKommune,     &PlaceNO::setFylke,       &PlaceNO::setLat,
    &PlaceNO::setLon,         &PlaceNO::setMoh,         &PlaceNO::setNnXML,
    &PlaceNO::setBmXML,       &PlaceNO::setEnXML,
};

// The position in this table is the column number in a verda record, so moving an entry silently
// stores a column in another field. Too few entries would still compile and leave null setters at
// the end, which appendRecords would then call.
const std::array<FieldSetter<placeWW>, kVerdaFieldCount> kVerdaFields = {
    &placeWW::setLandskode,   &placeWW::setStedsnavnNN, &placeWW::setStedsnavnBM,
    &placeWW::setStedsnavnEN, &placeWW::setGeonamesid,  &placeWW::setStedstypeNN,
    &placeWW::setStedstypeBM, &placeWW::setStedstypeEN, &placeWW::setLandsnavnNN,
    &placeWW::setLandsnavnBM, &placeWW::setLandsnavnEN, &placeWW::setLat,
    &placeWW::setLon,         &placeWW::setMoh,         &placeWW::setNnXML,
    &placeWW::setBmXML,       &placeWW::setEnXML,
};

template <class Record, size_t N>
void appendRecords(const std::vector<std::string_view>& pieces,
                   const std::array<FieldSetter<Record>, N>& fields, platform::ObjectList& out) {
    // Integer division drops an incomplete tail: 29 pieces at 14 fields give 2 records, and the
    // 29th, the empty piece after a closing TAB, is ignored.
    const size_t complete = pieces.size() / N;
    out.reserve(out.size() + complete);
    for (size_t r = 0; r < complete; ++r) {
        auto record = std::make_shared<Record>();
        for (size_t f = 0; f < N; ++f) {
            ((*record).*fields[f])(std::string(pieces[r * N + f]));
        }
        out.push_back(std::move(record));
    }
}

// The list's text, or none when the resource is missing or not UTF-8.
platform::Text listText(const platform::Bundle& bundle, std::string_view name) {
    const platform::Text path = bundle.pathForResource(name, "txt");
    if (!path) return std::nullopt;
    return platform::stringWithContentsOfFileUTF8(*path);
}

}  // namespace

platform::ObjectList placesFromNoregPieces(const std::vector<std::string_view>& pieces) {
    platform::ObjectList places;
    appendRecords(pieces, kNoregFields, places);
    return places;
}

platform::ObjectList placesFromVerdaPieces(const std::vector<std::string_view>& pieces) {
    platform::ObjectList places;
    appendRecords(pieces, kVerdaFields, places);
    return places;
}

platform::ObjectList placesFromNoregText(std::string_view text) {
    return placesFromNoregPieces(piecesSeparatedByTab(text));
}

platform::ObjectList placesFromVerdaText(std::string_view text) {
    return placesFromVerdaPieces(piecesSeparatedByTab(text));
}

std::string_view englishNameOf(const platform::Object& place) {
    const platform::Text* name = nullptr;
    // The exact types first: this runs once per record at every start.
    if (typeid(place) == typeid(PlaceNO)) {
        name = &static_cast<const PlaceNO&>(place).stedsnavnEN();
    } else if (typeid(place) == typeid(placeWW)) {
        name = &static_cast<const placeWW&>(place).stedsnavnEN();
    } else if (const auto* no = dynamic_cast<const PlaceNO*>(&place)) {
        name = &no->stedsnavnEN();
    } else if (const auto* ww = dynamic_cast<const placeWW*>(&place)) {
        name = &ww->stedsnavnEN();
    }
    // The view points into the record's own string, so it holds only while the record lives and
    // its name is not set again.
    return name && *name ? std::string_view(**name) : std::string_view();
}

namespace {

// A record's sort key with its first code units packed into one number, so that most
// comparisons never leave the array being sorted. Equal heads fall back to the whole keys,
// which keeps the order exactly that of the keys.
struct SortEntry {
    uint64_t head;
    size_t index;
};

// Packs four 16-bit units with the first one highest, so comparing the numbers gives the same
// order as comparing the units. For "ab" the result is 0x0061006200000000; the zero padding puts
// "a" before "ab".
uint64_t headOf(const std::u16string& key) {
    uint64_t head = 0;
    for (size_t i = 0; i < 4; ++i) head = (head << 16) | (i < key.size() ? key[i] : 0U);
    return head;
}

}  // namespace

void sortPlacesByEnglishName(platform::ObjectList& places) {
    // One key per record: decomposing for every comparison would cost n log n conversions.
    std::vector<std::u16string> keys;
    std::vector<SortEntry> entries;
    keys.reserve(places.size());
    entries.reserve(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        // A null entry gets an empty key and so a head of 0, which sorts it to the front.
        keys.push_back(places[i] ? platform::canonicalSortKey(englishNameOf(*places[i])) : u"");
        entries.push_back({headOf(keys.back()), i});
    }
    // Only the small entries move during the sort; keys stays in the original order, so index can
    // address both keys and places. Stability keeps records with equal keys in the order they were
    // read, noreg before verda.
    std::stable_sort(entries.begin(), entries.end(),
                     [&keys](const SortEntry& a, const SortEntry& b) {
                         if (a.head != b.head) return a.head < b.head;
                         return keys[a.index] < keys[b.index];
                     });
    platform::ObjectList sorted;
    sorted.reserve(places.size());
    for (const SortEntry& entry : entries) sorted.push_back(std::move(places[entry.index]));
    places = std::move(sorted);
}

platform::ObjectList readPlaceLists(const platform::Bundle& bundle) {
    platform::ObjectList places;
    // Kept in a local for the whole function because noregPieces holds views into it; cutting up a
    // temporary text would leave them dangling.
    const platform::Text noreg = listText(bundle, "noreg");
    const std::vector<std::string_view> noregPieces =
        noreg ? piecesSeparatedByTab(*noreg) : std::vector<std::string_view>();
    const platform::Text verda = listText(bundle, "verda");
    const std::vector<std::string_view> verdaPieces =
        verda ? piecesSeparatedByTab(*verda) : std::vector<std::string_view>();
    appendRecords(noregPieces, kNoregFields, places);
    appendRecords(verdaPieces, kVerdaFields, places);
    platform::NSLog("allPlaces: %i", {places.size()});
    sortPlacesByEnglishName(places);
    return places;
}
