// A large forecast document on its whole way in: from a loopback server through the
// connection and the response buffer to the reader and the grid. Besides the time, it
// reports how far resident memory peaked above where it started, per byte of the document:
// every copy of the body that is alive at the same moment adds one.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "support/AppHarness.h"
#include "support/ForecastDocuments.h"
#include "support/PeakMemory.h"
#include "support/scripted/ScriptedServer.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1024} * 1024;

// Eight periods and a text forecast that takes the document to about `size` bytes, with the
// escaped headings the reader turns into line breaks.
std::string largeForecast(std::size_t size) {
    std::string tabular;
    for (const WeatherTilePtr& period : tovo::test::periods(8)) {
        tabular += tovo::test::timeElement(*period);
    }
    std::string text = "<text>";
    while (text.size() < size) {
        text +=
            "&lt;strong&gt;Vestland:&lt;/strong&gt; Sørvest frisk bris, regnbyger, "
            "oppholdsvær utover kvelden. ";
    }
    text += "</text>";
    return tovo::test::forecastDocumentAround(
        tabular, tovo::test::sunElement(tovo::test::kSunrise, tovo::test::kSunset), text);
}

void BM_LargeForecastFromLoopbackToGrid(benchmark::State& state) {
    const std::string document = largeForecast(static_cast<std::size_t>(state.range(0)) * kMiB);
    tovo::test::ScriptedServer server;
    server.setFallback(tovo::test::Script::respond(200, "application/xml", document));
    tovo::test::AppHarness app;
    app.launch();
    std::size_t peak = 0;
    for (auto _ : state) {
        app.log.clear();
        const std::size_t growth = tovo::test::peakResidentGrowthDuring([&] {
            app.delegate->currentXMLString = server.baseUrl() + "/place/x/forecast.xml";
            app.delegate->getForecast();
            app.runUntil([&] { return app.log.contains("XML DOCUMENT PARSING DONE"); }, 60);
        });
        if (!app.log.contains("XML DOCUMENT PARSING DONE")) state.SkipWithError("not read");
        peak = std::max(peak, growth);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
    state.counters["peak_MiB"] = static_cast<double>(peak) / kMiB;
    state.counters["peak_per_byte"] = static_cast<double>(peak) / document.size();
}
// Documents of 2 and 6 MiB: a forecast is some tens of kilobytes; the platform takes 8 MiB.
BENCHMARK(BM_LargeForecastFromLoopbackToGrid)->Arg(2)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
