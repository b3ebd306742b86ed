/*
 * Loads places, regions, countries and letter folds from tab-separated lines, and finds places by
 * the beginning of their name. Lines refer back to earlier ones: a region to its country's code, a
 * place to its region's number. Names are folded to a common spelling both when index sorts them
 * and when find looks one up, so the two always compare alike. Lines that do not fit their form
 * are passed over.
 */
#include "standin/Gazetteer.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>

namespace standin {
namespace {

// Keeps empty pieces and returns at least one, so that f[0] exists even for an empty line. The
// pieces are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Accepts the text only if all of it is one number in range: "12x", an empty field and an overflow
// all fail.
template <class Number>
bool read(std::string_view text, Number& value) {
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

// The length of the UTF-8 sequence a lead byte starts; 1 for anything else, so that stray
// bytes pass through one at a time.
std::size_t sequenceLength(unsigned char lead) {
    // Continuation bytes (0x80 to 0xBF) and bytes from 0xF8 up are no lead bytes and count as 1.
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

std::string_view trimmedBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

Gazetteer Gazetteer::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty gazetteer, in which find returns nothing.
    if (!in) return {};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return fromText(text);
}

Gazetteer Gazetteer::fromText(std::string_view text) {
    Gazetteer g;
    std::map<std::string, std::string, std::less<>> countries;
    for (std::string_view line : split(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> f = split(line, '\t');
        if (f[0] == "F" && f.size() == 3 && !f[1].empty()) {
            g.folds_.emplace(f[1], f[2]);
        } else if (f[0] == "C" && f.size() == 3) {
            // emplace keeps the first entry, so a repeated country code does not change the name.
            countries.emplace(f[1], f[2]);
        } else if (f[0] == "R" && f.size() == 4) {
            // Every region line keeps its number, so that the places after it refer to the
            // right one.
            const auto country = countries.find(f[1]);
            const bool known = country != countries.end();
            g.regions_.push_back(GazetteerRegion{std::string(f[1]), known ? country->second : "",
                                                 std::string(f[2]), std::string(f[3])});
            g.regionKnown_.push_back(known);
        } else if (f[0] == "P" && f.size() == 6 && !f[1].empty()) {
            GazetteerPlace place{std::string(f[1])};
            // The region is a zero-based number among the R lines read so far, so a place must
            // come after its region. A place whose region has an unknown country is dropped, so
            // every stored place has a usable region.
            if (read(f[2], place.population) && read(f[3], place.latitude) &&
                read(f[4], place.longitude) && read(f[5], place.region) &&
                place.region < g.regions_.size() && g.regionKnown_[place.region]) {
                g.places_.push_back(std::move(place));
            }
        }
    }
    // Comes after the last line because the names are folded with the complete table, wherever its
    // F lines stand.
    g.index();
    return g;
}

// Sorts by folded name, then by place number. Population is not looked at: places of the same name
// come in file order, so the largest stands first only if the file lists it first.
void Gazetteer::index() {
    byName_.clear();
    byName_.reserve(places_.size());
    for (std::uint32_t i = 0; i < places_.size(); ++i)
        byName_.emplace_back(fold(places_[i].name), i);
    std::sort(byName_.begin(), byName_.end());
}

// Lowers ASCII letters and replaces other characters through the table; one without an entry stays
// as it is. A replacement may be longer than the character it stands for.
std::string Gazetteer::fold(std::string_view utf8) const {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead - 'A' + 'a' : lead);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is taken as far as it goes.
        const std::size_t length = std::min(sequenceLength(lead), utf8.size() - i);
        const std::string character(utf8.substr(i, length));
        const auto folded = folds_.find(character);
        out += folded == folds_.end() ? character : folded->second;
        i += length;
    }
    return out;
}

// Returns exact matches first, then longer names that begin with the key. The pointers lead into
// places_ and hold only while it is unchanged.
std::vector<const GazetteerPlace*> Gazetteer::find(std::string_view name, std::size_t limit) const {
    const std::string key = fold(trimmedBlanks(name));
    std::vector<const GazetteerPlace*> found;
    if (key.empty() || limit == 0) return found;

    // Names that begin with the key stand together in name order, the key itself first, each
    // name's places largest first.
    auto it =
        std::lower_bound(byName_.begin(), byName_.end(), std::make_pair(key, std::uint32_t{0}));
    // All the longer names are gathered, even past the limit, because they come in name order and
    // a place with a lower number may stand further on.
    std::vector<std::uint32_t> beginning;
    for (; it != byName_.end() && it->first.starts_with(key); ++it) {
        if (it->first.size() == key.size()) {
            if (found.size() < limit) found.push_back(&places_[it->second]);
        } else {
            beginning.push_back(it->second);
        }
    }
    // found never exceeds limit, so the subtraction cannot wrap. With a limit of 5, 2 exact
    // matches and 10 longer names, the 3 lowest place numbers of the 10 are added.
    const std::size_t more = std::min(limit - found.size(), beginning.size());
    std::partial_sort(beginning.begin(), beginning.begin() + static_cast<std::ptrdiff_t>(more),
                      beginning.end());
    for (std::size_t i = 0; i < more; ++i) found.push_back(&places_[beginning[i]]);
    return found;
}

}  // namespace standin
