// The stand-in geocoder's answer over the whole committed gazetteer: a one-letter text, which
// begins thousands of names, a full name, and a text that finds nothing; and loading the
// gazetteer, which the stand-in does once at its start.
#include <benchmark/benchmark.h>

#include "standin/Gazetteer.h"
#include "standin/GeocodingRoute.h"

namespace {

const standin::Gazetteer& gazetteer() {
    static const standin::Gazetteer g = standin::Gazetteer::load(TOVO_BENCH_GAZETTEER);
    return g;
}

void answer(benchmark::State& state, const char* query) {
    const standin::GeocodingRoute route(gazetteer());
    const standin::RouteRequest request{"GET", "/maps/api/geocode/json", query};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto reply = route.answer(request);
        bytes = reply->body.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["places"] = static_cast<double>(gazetteer().size());
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_AnswerOneLetter(benchmark::State& state) {
    answer(state, "address=s&sensor=false");
}
BENCHMARK(BM_AnswerOneLetter);

void BM_AnswerFullName(benchmark::State& state) {
    answer(state, "address=Springfield&sensor=false");
}
BENCHMARK(BM_AnswerFullName);

void BM_AnswerNothingFound(benchmark::State& state) {
    answer(state, "address=Xqzzy&sensor=false");
}
BENCHMARK(BM_AnswerNothingFound);

void BM_LoadGazetteer(benchmark::State& state) {
    for (auto _ : state) {
        const auto g = standin::Gazetteer::load(TOVO_BENCH_GAZETTEER);
        benchmark::DoNotOptimize(g.size());
    }
}
BENCHMARK(BM_LoadGazetteer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
