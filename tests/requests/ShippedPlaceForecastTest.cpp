// Shipped places whose names hold letters outside ISO-8859-1, chosen from the installed lists
// and requested the way a chosen result is: their forecasts arrive from the stand-in.
#include <gtest/gtest.h>

#include "StandinFixture.h"
#include "places/PlaceListFile.h"
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "support/AppHarness.h"

using tovo::test::AppHarness;
using tovo::test::StandinFixture;

namespace {

platform::Text addressOf(const platform::Object& place) {
    if (auto no = dynamic_cast<const PlaceNO*>(&place)) return no->enXML();
    if (auto ww = dynamic_cast<const placeWW*>(&place)) return ww->enXML();
    return std::nullopt;
}

}  // namespace

TEST(ShippedPlaceForecast, ArrivesForNamesOutsideLatin1) {
    StandinFixture standin;
    AppHarness app;
    app.launch();
    ASSERT_FALSE(app.delegate->allPlacesArray.empty());

    for (const char* name : {"İzmir", "Kárášjohka", "Xi’an", "Cần Thơ"}) {
        platform::Text address;
        for (const auto& place : app.delegate->allPlacesArray) {
            if (englishNameOf(*place) == name) address = addressOf(*place);
        }
        ASSERT_TRUE(address) << name;
        // The lists carry the build's site; the stand-in of this test listens elsewhere.
        const size_t path = address->find("/place/");
        ASSERT_NE(path, std::string::npos) << *address;

        app.delegate->currentPlace = name;
        app.delegate->currentXMLString = standin.server.baseUrl() + address->substr(path + 1);
        app.delegate->getForecast();
        ASSERT_TRUE(app.runUntil([&] { return !app.delegate->tilesArray().empty(); }))
            << name << ": " << *app.delegate->currentXMLString;
        EXPECT_FALSE(app.log.contains("Connection failed")) << name;
    }
}
