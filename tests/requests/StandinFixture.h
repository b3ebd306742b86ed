// The stand-in service running in the test process on a free port, and a favourite whose
// forecast address is on it: the start of a run that fetches a real made-up forecast.
#pragma once

#include <memory>

#include "standin/Server.h"
#include "support/AppHarness.h"

namespace tovo::test {

struct StandinFixture {
    StandinFixture()
        : server(standin::ServerConfig{
              standin::SymbolTable::load(TOVO_TEST_RESOURCE_DIR "/symbols.tsv"), {}}) {
        server.start(0);
    }
    ~StandinFixture() { server.stop(); }

    // Makes Bergen on the stand-in the harness's saved favourite.
    void favourBergen(AppHarness& app) const {
        auto fav = std::make_shared<Favorite>();
        fav->setPlaceName("Bergen");
        fav->setCountyName("Vestland");
        fav->setXmlurl(server.baseUrl() + "place/Norway/Vestland/Bergen/Bergen/forecast.xml");
        app.delegate->favArray = {fav};
    }

    standin::Server server;
};

}  // namespace tovo::test
