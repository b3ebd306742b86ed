// Start-up cost of the place lists: reading both files, cutting them into records and
// sorting by English name, for the shipped lists and for lists 30 times larger.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "places/PlaceListFile.h"
#include "platform/Log.h"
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

BENCHMARK(BM_ReadShippedLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLists30x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortLists30x)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
