// The lists that the save-stream process saves one after another: list i is told apart from
// every other by its length and texts, so a reader can say which save a file holds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "places/aRecentObject.h"

inline std::vector<aRecentObjectPtr> streamList(long i) {
    std::vector<aRecentObjectPtr> list;
    const long n = 20 + i % 80;
    for (long j = 0; j < n; ++j) {
        auto r = std::make_shared<aRecentObject>();
        const std::string tag = std::to_string(i) + "." + std::to_string(j);
        r->setPlaceName("Place " + tag);
        r->setCountyName("Vestland");
        r->setCommuneName(j % 3 ? platform::Text("Bergen " + tag) : platform::Text());
        r->setCountryName("Norway");
        r->setXmlurl("http://127.0.0.1:8642/place/Norway/Vestland/Bergen/" + tag + "/forecast.xml");
        r->setPlacetype("City");
        list.push_back(std::move(r));
    }
    return list;
}
