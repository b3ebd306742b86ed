// Start-up cost of the place lists: reading both files, cutting them into records, sorting
// by English name and making the search keys, for the shipped lists and for lists 30 times
// larger; and the cost of one keystroke's search on them, with and without the result table's
// reload.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "places/PlaceListFile.h"
#include "places/PlaceSearchKeys.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/SearchBar.h"
#include "screen/Settings.h"
#include "support/AppHarness.h"
#include "support/LetterBlocks.h"
#include "support/TempFolder.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The list repeated `copies` times, each copy's names given a different ending so that the
// sort meets many distinct keys instead of runs of equal ones.
std::string repeated(const std::string& text, size_t fieldCount, size_t namePosition,
                     size_t copies) {
    const auto pieces = piecesSeparatedByTab(text);
    const size_t records = pieces.size() / fieldCount;
    std::string out;
    out.reserve(text.size() * copies + records * copies * 4);
    for (size_t copy = 0; copy < copies; ++copy) {
        for (size_t r = 0; r < records; ++r) {
            for (size_t f = 0; f < fieldCount; ++f) {
                std::string_view field = pieces[r * fieldCount + f];
                if (f == 0 && !field.empty() && field[0] == '\n') field.remove_prefix(1);
                if (f == 0 && (copy > 0 || r > 0)) out += '\n';
                out += field;
                if (f == namePosition - 1 && copy > 0) out += " " + std::to_string(copy);
                out += '\t';
            }
        }
    }
    out += '\n';
    return out;
}

// The shipped lists, each record repeated `copies` times with a number after its name.
class ListFolder {
  public:
    explicit ListFolder(size_t copies) {
        const std::filesystem::path shipped(TOVO_PLACES_RESOURCE_DIR);
        folder_.write("noreg.txt",
                      repeated(readFile(shipped / "noreg.txt"), kNoregFieldCount, 2, copies));
        folder_.write("verda.txt",
                      repeated(readFile(shipped / "verda.txt"), kVerdaFieldCount, 4, copies));
    }
    std::string path() const { return folder_.path().string(); }

  private:
    tovo::test::TempFolder folder_;
};

void readLists(benchmark::State& state, const std::string& folder) {
    platform::Bundle bundle;
    bundle.setResourcePath(folder);
    const platform::LogCapture quiet;
    size_t count = 0;
    platform::ObjectList places;
    for (auto _ : state) {
        // The application keeps its list for its whole run, so freeing the previous one
        // is no part of start-up.
        state.PauseTiming();
        places.clear();
        state.ResumeTiming();
        places = readPlaceLists(bundle);
        count = places.size();
        benchmark::DoNotOptimize(places.data());
    }
    state.counters["records"] = static_cast<double>(count);
    if (count == 0) state.SkipWithError("no lists found");
}

void BM_ReadShippedLists(benchmark::State& state) {
    readLists(state, TOVO_PLACES_RESOURCE_DIR);
}

void BM_ReadLists30x(benchmark::State& state) {
    const ListFolder folder(30);
    readLists(state, folder.path());
}

void BM_SortLists30x(benchmark::State& state) {
    const ListFolder folder(30);
    platform::Bundle bundle;
    bundle.setResourcePath(folder.path());
    const platform::LogCapture quiet;
    const auto unsorted = [&] {
        platform::ObjectList places;
        for (const char* name : {"noreg", "verda"}) {
            const auto text =
                platform::stringWithContentsOfFileUTF8(*bundle.pathForResource(name, "txt"));
            auto part = std::string(name) == "noreg" ? placesFromNoregText(*text)
                                                     : placesFromVerdaText(*text);
            places.insert(places.end(), part.begin(), part.end());
        }
        return places;
    }();
    for (auto _ : state) {
        state.PauseTiming();
        auto places = unsorted;
        state.ResumeTiming();
        sortPlacesByEnglishName(places);
        benchmark::DoNotOptimize(places.data());
    }
    state.counters["records"] = static_cast<double>(unsorted.size());
}

void makeSearchKeys(benchmark::State& state, const std::string& folder) {
    platform::Bundle bundle;
    bundle.setResourcePath(folder);
    const platform::LogCapture quiet;
    const platform::ObjectList places = readPlaceLists(bundle);
    for (auto _ : state) {
        PlaceSearchKeys keys(places);
        benchmark::DoNotOptimize(&keys);
    }
    state.counters["records"] = static_cast<double>(places.size());
}

void BM_SearchKeysShippedLists(benchmark::State& state) {
    makeSearchKeys(state, TOVO_PLACES_RESOURCE_DIR);
}

void BM_SearchKeys30x(benchmark::State& state) {
    const ListFolder folder(30);
    makeSearchKeys(state, folder.path());
}

BENCHMARK(BM_ReadShippedLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLists30x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortLists30x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeysShippedLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchKeys30x)->Unit(benchmark::kMillisecond);

// One keystroke: doSearch on the launched application for the text in the search bar. "s"
// (the largest block: its first 50 places), "sto" (a three-letter text: the whole block
// scanned for a few matches) and "\u00f6" (the whole list; no place of the lists begins with
// it, so the placeholder row is shown, the lookup refused before it reaches the network).
// With the reload, the result table on screen is sized and asks for the rows in view; without,
// there is no table.
enum class Lists { Shipped, Times30 };

void keystroke(benchmark::State& state, Lists lists, const std::string& text, bool reload) {
    const platform::LogCapture quiet;
    tovo::test::AppHarness app;
    platform::Application::sharedApplication().setSetting(settings::kGeocodingService, "none:");
    app.launch();
    std::unique_ptr<ListFolder> folder;
    if (lists == Lists::Times30) {
        folder = std::make_unique<ListFolder>(30);
        platform::Bundle bundle;
        bundle.setResourcePath(folder->path());
        app.delegate->setAllPlacesArray(readPlaceLists(bundle));
        app.delegate->setPlaceLetterIndex(tovo::test::letterIndexOf(app.delegate->allPlacesArray));
    }
    if (!reload) app.delegate->resultTable = nullptr;
    app.delegate->searchBar->setText(text);
    for (auto _ : state) {
        app.delegate->doSearch();
        benchmark::DoNotOptimize(app.delegate->searchArray.data());
    }
    state.counters["results"] = static_cast<double>(app.delegate->searchArray.size());
    state.counters["records"] = static_cast<double>(app.delegate->allPlacesArray.size());
}

const std::string kWholeList = "\xc3\xb6";

BENCHMARK_CAPTURE(keystroke, s_shipped, Lists::Shipped, "s", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, s_shipped_reload, Lists::Shipped, "s", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, sto_shipped, Lists::Shipped, "sto", false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, sto_shipped_reload, Lists::Shipped, "sto", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, o_umlaut_shipped, Lists::Shipped, kWholeList, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, o_umlaut_shipped_reload, Lists::Shipped, kWholeList, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, s_30x, Lists::Times30, "s", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, s_30x_reload, Lists::Times30, "s", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, sto_30x, Lists::Times30, "sto", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, sto_30x_reload, Lists::Times30, "sto", true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, o_umlaut_30x, Lists::Times30, kWholeList, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystroke, o_umlaut_30x_reload, Lists::Times30, kWholeList, true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
