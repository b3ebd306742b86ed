// Laying out a full grid (25 tiles: views built, nothing drawn) and drawing the whole screen
// with a filled grid into an image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/WindowHost.h"
#include "support/AppHarness.h"

namespace {

std::vector<WeatherTilePtr> fortyPeriods() {
    std::vector<WeatherTilePtr> out;
    for (int d = 0; d < 10; ++d) {
        for (int p = 0; p < 4; ++p) {
            auto w = std::make_shared<WeatherTile>();
            char from[32], to[32];
            std::snprintf(from, sizeof from, "2012-10-%02dT%02d:00:00", 13 + d, 6 * p);
            std::snprintf(to, sizeof to, "2012-10-%02dT%02d:00:00", 13 + d, (6 * p + 6) % 24);
            w->fromTime = from;
            w->toTime = to;
            w->period = std::to_string(p);
            w->weatherImage = std::to_string(1 + (d + p) % 15);
            w->symbolName = "Partly cloudy";
            w->precipitation = "0.4";
            w->precipMin = "0.1";
            w->precipMax = "1.2";
            w->windDirection = std::to_string(40 * p + 10 * d);
            w->windDirectionName = "Southwest";
            w->windSpeed = std::to_string(1.5 * (d + p));
            w->windSpeedName = "Gentle breeze";
            w->temperature = std::to_string(p * 3 - 4);
            w->airpressure = "1012.5";
            out.push_back(w);
        }
    }
    return out;
}

void BM_PopulateGrid25Tiles(benchmark::State& state) {
    platform::LogCapture quiet;
    AppHarness app;
    app.launch();
    const auto periods = fortyPeriods();
    for (auto _ : state) {
        app.delegate->tilesArray() = periods;
        app.delegate->populateGrid();
        platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());
    }
}
BENCHMARK(BM_PopulateGrid25Tiles)->Unit(benchmark::kMillisecond);

void BM_DrawFullScreen(benchmark::State& state) {
    platform::LogCapture quiet;
    AppHarness app;
    app.launch();
    app.delegate->tilesArray() = fortyPeriods();
    app.delegate->populateGrid();
    app.advance(2.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::renderWindowImage(*app.window, 1.0));
    }
}
BENCHMARK(BM_DrawFullScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
