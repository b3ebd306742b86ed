/*
 * Answers geocoding queries with JSON built by hand from the gazetteer. The address is taken from
 * the query, decoded and looked up, and each place found is written with its region, position and
 * viewport. Problems are told in the status field of the body: a missing address and an empty
 * result are sent with code 200 too.
 */
#include "standin/GeocodingRoute.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "standin/TextCodec.h"

namespace standin {
namespace {

// The value of a form key in a query; '+' is a blank. Bytes that are not UTF-8 are taken to
// be ISO-8859-1, as in the forecast paths.
std::optional<std::string> queryValue(std::string_view query, std::string_view key) {
    // The first pair with the key wins, and keys are compared without decoding.
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        const auto equals = pair.find('=');
        if (pair.substr(0, equals) == key) {
            // A key without '=' counts as present with an empty value, unlike a missing key, which
            // gives nullopt.
            std::string value(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
            // Must come before percentDecode, so that an encoded plus survives: "a%2Bb+c" becomes
            // "a+b c".
            std::replace(value.begin(), value.end(), '+', ' ');
            return toUtf8(percentDecode(value));
        }
        if (amp == std::string_view::npos) break;
        query.remove_prefix(amp + 1);
    }
    return std::nullopt;
}

std::string jsonText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // As a signed char, the bytes of a non-ASCII letter would be negative and pass for control
        // characters in the test below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Rounds to four decimals, and %g then drops trailing zeros: 59.91273 gives 59.9127 and 10.5 stays
// 10.5. Ten significant digits are enough for three digits before the point and four after it.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", std::round(value * 10000.0) / 10000.0);
    return text;
}

std::string component(std::string_view longName, std::string_view shortName,
                      std::string_view type) {
    return "        {\n          \"long_name\" : " + jsonText(longName) +
           ",\n          \"short_name\" : " + jsonText(shortName) + ",\n          \"types\" : [ " +
           jsonText(type) + ", \"political\" ]\n        }";
}

std::string point(double latitude, double longitude) {
    return "{ \"lat\" : " + number(latitude) + ", \"lng\" : " + number(longitude) + " }";
}

// One result in the form of a geocoding answer: the components from the place outwards, the
// address as one line, the position with a viewport around it, and the kind of result.
std::string result(const GazetteerPlace& place, const GazetteerRegion& region) {
    std::string components = component(place.name, place.name, "locality");
    // A region without this level leaves the component out rather than giving it an empty name.
    if (!region.level2.empty())
        components +=
            ",\n" + component(region.level2, region.level2, "administrative_area_level_2");
    components += ",\n" + component(region.level1, region.level1, "administrative_area_level_1");
    components += ",\n" + component(region.countryName, region.countryCode, "country");

    std::string address = place.name;
    // A region named like its country would put the same name in the line twice.
    if (region.level1 != region.countryName) address += ", " + region.level1;
    address += ", " + region.countryName;

    // A town's extent grows with its people: a few kilometres for a village, tens for a city.
    const double half =
        std::clamp(0.02 + std::sqrt(static_cast<double>(place.population)) / 8000.0, 0.02, 0.4);
    // half is in degrees and goes both ways from the centre. A million people give 0.02 + 1000 /
    // 8000 = 0.145, and the cap of 0.4 is reached at about 9.24 million.
    return "    {\n      \"address_components\" : [\n" + components +
           "\n      ],\n      \"formatted_address\" : " + jsonText(address) +
           ",\n      \"geometry\" : {\n        \"location\" : " +
           point(place.latitude, place.longitude) +
           ",\n        \"location_type\" : \"APPROXIMATE\",\n        \"viewport\" : {\n"
           "          \"northeast\" : " +
           point(place.latitude + half, place.longitude + half) +
           ",\n          \"southwest\" : " + point(place.latitude - half, place.longitude - half) +
           "\n        }\n      },\n      \"types\" : [ \"locality\", \"political\" ]\n    }";
}

Reply json(std::string body) {
    return Reply{200, "application/json; charset=UTF-8", std::move(body)};
}

}  // namespace

std::optional<Reply> GeocodingRoute::answer(const RouteRequest& request) const {
    if (request.method != "GET" || request.rawPath != "/maps/api/geocode/json") return std::nullopt;
    const std::optional<std::string> address = queryValue(request.query, "address");
    // An address of blanks alone is treated like a missing one, before the lookup, which would
    // trim it to nothing and report no results.
    if (!address || address->find_first_not_of(" \t\r\n") == std::string::npos) {
        return json(
            "{\n   \"error_message\" : \"Invalid request. Missing the 'address' parameter.\",\n"
            "   \"results\" : [],\n   \"status\" : \"INVALID_REQUEST\"\n}\n");
    }
    // The name is folded and matched by its beginning, so an incomplete name can give several
    // results, exact matches first.
    const auto places = gazetteer_.find(*address, kMaximumResults);
    if (places.empty())
        return json("{\n   \"results\" : [],\n   \"status\" : \"ZERO_RESULTS\"\n}\n");
    std::string results;
    // The separator goes before each result but the first, as JSON allows no trailing comma.
    for (const GazetteerPlace* place : places)
        results += (results.empty() ? "" : ",\n") + result(*place, gazetteer_.regionOf(*place));
    return json("{\n   \"results\" : [\n" + results + "\n   ],\n   \"status\" : \"OK\"\n}\n");
}

}  // namespace standin
