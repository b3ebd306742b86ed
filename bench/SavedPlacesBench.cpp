// The cost of the saved places with 100 recent places: one saveRecent (keyed archive, whole
// defaults file written to a temporary file, flushed to the disk and renamed), the archive
// alone, and the start-up's load (the file read and both lists unarchived).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "places/SavedPlaces.h"
#include "platform/KeyedArchiver.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "screen/tovoAppDelegate.h"
#include "support/TempFolder.h"

namespace {

std::vector<aRecentObjectPtr> hundredRecents() {
    std::vector<aRecentObjectPtr> list;
    for (int i = 0; i < 100; ++i) {
        auto r = std::make_shared<aRecentObject>();
        const std::string n = std::to_string(i);
        r->setPlaceName("Lillehammer " + n);
        r->setCountyName(i % 4 ? "Innlandet" : "Sveits");
        r->setCommuneName(i % 4 ? platform::Text("Lillehammer") : platform::Text(""));
        r->setCountryName(i % 4 ? "Norway" : "Sveits");
        r->setXmlurl("http://127.0.0.1:8642/place/Norway/Innlandet/Lillehammer/Lillehammer_" + n +
                     "/forecast.xml");
        r->setPlacetype("By");
        list.push_back(std::move(r));
    }
    return list;
}

// The standard defaults in a configuration folder of the run's own.
class Defaults {
  public:
    Defaults() {
        setenv("XDG_CONFIG_HOME", folder_.path().c_str(), 1);
        platform::UserDefaults::resetStandardUserDefaults();
    }
    ~Defaults() { platform::UserDefaults::resetStandardUserDefaults(); }

  private:
    tovo::test::TempFolder folder_;
};

void BM_SaveRecent100(benchmark::State& state) {
    Defaults defaults;
    platform::LogCapture quiet;
    tovoAppDelegate delegate;
    delegate.recentArray = hundredRecents();
    for (auto _ : state) {
        delegate.saveRecent();
        quiet.clear();
    }
}
BENCHMARK(BM_SaveRecent100)->Unit(benchmark::kMicrosecond);

void BM_ArchiveRecent100(benchmark::State& state) {
    const auto list = hundredRecents();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::KeyedArchiver::archivedDataWithRootObject(list));
}
BENCHMARK(BM_ArchiveRecent100)->Unit(benchmark::kMicrosecond);

void BM_LoadSavedPlaces100(benchmark::State& state) {
    Defaults defaults;
    platform::LogCapture quiet;
    {
        tovoAppDelegate writer;
        writer.recentArray = hundredRecents();
        writer.saveRecent();
    }
    tovoAppDelegate delegate;
    for (auto _ : state) {
        platform::UserDefaults::resetStandardUserDefaults();  // read from the file every time
        delegate.loadSavedPlaces();
        benchmark::DoNotOptimize(delegate.recentArray.data());
        quiet.clear();
    }
    if (delegate.recentArray.size() != 100) state.SkipWithError("the saved list did not load");
}
BENCHMARK(BM_LoadSavedPlaces100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
