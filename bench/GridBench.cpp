// Laying out a full grid (25 tiles: views built, nothing drawn) and drawing the whole screen
// with a filled grid into an image.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "platform/WindowHost.h"
#include "support/AppHarness.h"
#include "support/ForecastDocuments.h"

namespace {

// Forty periods over ten days, the weather changing from one to the next.
std::vector<WeatherTilePtr> changingWeather() {
    auto periods = tovo::test::periods(40);
    tovo::test::varyWeather(periods);
    return periods;
}

void BM_PopulateGrid25Tiles(benchmark::State& state) {
    platform::LogCapture quiet;
    tovo::test::AppHarness app;
    app.launch();
    const auto periods = changingWeather();
    for (auto _ : state) {
        app.delegate->tilesArray() = periods;
        app.delegate->populateGrid();
        platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());
    }
}
BENCHMARK(BM_PopulateGrid25Tiles)->Unit(benchmark::kMillisecond);

void BM_DrawFullScreen(benchmark::State& state) {
    platform::LogCapture quiet;
    tovo::test::AppHarness app;
    app.launch();
    app.delegate->tilesArray() = changingWeather();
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
