// The stand-in service running in the test process on a free port, with the build's house
// banners, the art of its meteograms and the committed gazetteer; a favourite whose forecast
// address is on it, and the ad networks pointed at it: the start of a run that fetches a real
// made-up forecast and a house banner.
#pragma once

#include <memory>

#include "adclients/BannerView.h"
#include "adclients/StartClient.h"
#include "platform/Application.h"
#include "standin/Server.h"
#include "support/AppHarness.h"
#include "support/SavedPlaceRecords.h"

namespace tovo::test {

struct StandinFixture {
    StandinFixture() : server(config()) { server.start(0); }
    ~StandinFixture() { server.stop(); }

    // Makes Bergen on the stand-in the harness's saved favourite.
    void favourBergen(AppHarness& app) const {
        app.storeFavourites(
            {favourite("Bergen", "Vestland", std::nullopt,
                       server.baseUrl() + "place/Norway/Vestland/Bergen/Bergen/forecast.xml")});
    }

    // After the launch: lets the start-up's request run and waits until its forecast has
    // been read and every reveal and fade has finished; false when it never was.
    static bool forecastLaidOut(AppHarness& app) {
        app.advance(0.6);
        if (!app.runUntil([&] { return app.log.contains("XML DOCUMENT PARSING DONE"); })) {
            return false;
        }
        app.advance(2.0);
        return true;
    }

    // Points the ad clients at the stand-in's ad networks.
    void serveAds() const {
        auto& app = platform::Application::sharedApplication();
        app.setSetting(adclients::kBannerServerSetting, server.baseUrl() + "ads/banner");
        app.setSetting(adclients::kStartServerSetting, server.baseUrl() + "ads/start");
    }

    standin::Server server;

  private:
    static standin::ServerConfig config() {
        standin::ServerConfig c{standin::SymbolTable::load(TOVO_TEST_RESOURCE_DIR "/symbols.tsv"),
                                {}};
        c.banners = standin::loadHouseBanners(TOVO_TEST_RESOURCE_DIR);
        // The rendered symbols and wind arrows the meteograms are drawn with.
        c.art = TOVO_TEST_RESOURCE_DIR;
        c.gazetteer = standin::Gazetteer::load(TOVO_TEST_GAZETTEER);
        return c;
    }
};

}  // namespace tovo::test
