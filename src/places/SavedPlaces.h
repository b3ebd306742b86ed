// The stored form of the saved places: each list is one data value of the user defaults, the
// keyed archive of the whole list, under "recent007" (recent places) and "fav005" (favourite).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/KeyedUnarchiver.h"
#include "platform/Object.h"
#include "platform/UserDefaults.h"

inline constexpr const char* kRecentPlacesKey = "recent007";
inline constexpr const char* kFavouriteKey = "fav005";

// Lets the unarchiver make "aRecentObject" and "Favorite" records; safe to call again.
void registerSavedPlaceClasses();

// The records of a stored value, in their stored order; absent when the value is no data, no
// keyed archive of a list, or holds anything but records of class T.
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> unarchiveSavedList(
    const platform::ObjectPtr& value) {
    registerSavedPlaceClasses();
    auto data = platform::objectAs<platform::Data>(value);
    if (!data) return std::nullopt;
    auto list = platform::KeyedUnarchiver::unarchiveObjectWithData(data->bytes());
    if (!list) return std::nullopt;
    std::vector<std::shared_ptr<T>> records;
    records.reserve(list->size());
    for (const auto& o : *list) {
        auto r = platform::objectAs<T>(o);
        if (!r) return std::nullopt;
        records.push_back(std::move(r));
    }
    return records;
}
