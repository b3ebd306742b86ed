// Laying out a full grid (25 tiles: views built, nothing drawn), drawing the whole screen
// with a filled grid into an image, and one frame of the grid flipping over to the meteogram
// at one and two pixels per point.
#include <benchmark/benchmark.h>

#include "platform/WindowHost.h"
#include "platform/qt/Renderer.h"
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

// The start-up, then a full grid laid out and revealed.
void showFullGrid(tovo::test::AppHarness& app) {
    app.launch();
    app.delegate->tilesArray() = changingWeather();
    app.delegate->populateGrid();
    app.advance(2.0);
}

void BM_DrawFullScreen(benchmark::State& state) {
    platform::LogCapture quiet;
    tovo::test::AppHarness app;
    showFullGrid(app);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::renderWindowImage(*app.window, 1.0));
    }
}
BENCHMARK(BM_DrawFullScreen)->Unit(benchmark::kMillisecond);

// A quarter of the way through the flip the grid's cached look turns away in perspective;
// the rest of the screen is drawn as usual.
void BM_DrawFlipFrame(benchmark::State& state) {
    const auto scale = static_cast<double>(state.range(0));
    platform::LogCapture quiet;
    tovo::test::AppHarness app;
    showFullGrid(app);
    platform::installRenderer(scale);
    app.delegate->gotoGraphView();
    platform::cancelPreviousPerformRequestsWithTarget(app.delegate.get());  // no download
    app.advance(0.125);
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::renderWindowImage(*app.window, scale));
    }
    platform::installRenderer(1.0);
}
BENCHMARK(BM_DrawFlipFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
