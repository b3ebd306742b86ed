// The stand-in's answer to one meteogram request: the place's made-up forecast, its layout,
// the drawing with the application's symbols and wind arrows, and the PNG written.
#include <benchmark/benchmark.h>

#include "standin/Meteogram.h"

namespace {

void BM_StandinMeteogram(benchmark::State& state) {
    const standin::SymbolTable symbols =
        standin::SymbolTable::load(TOVO_BENCH_RESOURCE_DIR "/symbols.tsv");
    const standin::MeteogramArt art = standin::MeteogramArt::load(TOVO_BENCH_RESOURCE_DIR, symbols);
    const standin::PlaceRequest bergen{{"Norway", "Vestland", "Bergen", "Bergen"}, std::nullopt};
    const auto now = std::chrono::system_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            standin::meteogramPng(bergen, standin::placeForecast(bergen, now, symbols), art));
    }
}
BENCHMARK(BM_StandinMeteogram)->Unit(benchmark::kMillisecond);

}  // namespace
