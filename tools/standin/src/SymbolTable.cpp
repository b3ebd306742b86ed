/*
 * Reads a tab-separated table of numbered weather symbols and finds the one that best fits a
 * wanted kind of weather. Names are turned into kinds once, while parsing, so that the search
 * compares kinds and not texts. Parsing refuses a table without symbols, and closest() relies on
 * this because it starts from the first entry.
 */
#include "standin/SymbolTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace standin {
namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// Lower is better and 0 is a full match. A symbol that lacks only the thunder scores 8, one that
// lacks showers too scores 12, both far below the 100 for a wrong wet phase.
int mismatch(const WeatherKind& wanted, const WeatherKind& offered) {
    if (wanted.phase != offered.phase) {
        // A wet symbol of another phase is still better than a dry one for wet weather.
        const bool eitherDry = wanted.phase == Phase::Dry || offered.phase == Phase::Dry;
        return eitherDry ? 1000 : 100;
    }
    // Between dry kinds only the sky counts. The distance is taken between enumerator values, so
    // reordering Sky changes which symbol is nearest.
    if (wanted.phase == Phase::Dry) {
        return std::abs(static_cast<int>(wanted.sky) - static_cast<int>(offered.sky));
    }
    int score = 0;
    if (wanted.thunder != offered.thunder) score += 8;
    if (wanted.showers != offered.showers) score += 4;
    score += std::abs(static_cast<int>(wanted.intensity) - static_cast<int>(offered.intensity));
    return score;
}

}  // namespace

WeatherKind kindFromName(const std::string& name) {
    const std::string text = lowered(name);
    WeatherKind kind;
    // The first match wins: a name with both "snow" and "rain" in it becomes snow.
    if (contains(text, "snow")) {
        kind.phase = Phase::Snow;
    } else if (contains(text, "sleet")) {
        kind.phase = Phase::Sleet;
    } else if (contains(text, "rain")) {
        kind.phase = Phase::Rain;
    }
    kind.showers = contains(text, "shower");
    kind.thunder = contains(text, "thunder");
    // Only the start of the name sets the intensity; otherwise the default of WeatherKind stays.
    if (text.starts_with("light")) kind.intensity = Intensity::Light;
    if (text.starts_with("heavy")) kind.intensity = Intensity::Heavy;
    if (contains(text, "clear")) {
        kind.sky = Sky::Clear;
    } else if (contains(text, "fair")) {
        kind.sky = Sky::Fair;
    } else if (contains(text, "partly")) {
        kind.sky = Sky::PartlyCloudy;
    } else if (contains(text, "fog")) {
        kind.sky = Sky::Fog;
    }
    return kind;
}

SymbolTable SymbolTable::load(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read the symbols table " + path.string());
    return parse(file);
}

SymbolTable SymbolTable::parse(std::istream& lines) {
    SymbolTable table;
    std::string line;
    while (std::getline(lines, line)) {
        // getline leaves the CR of a CR LF line end, which would become part of the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        std::istringstream numberText(line.substr(0, tab));
        int number = 0;
        // A line whose first column does not start with a number, such as a heading, is skipped
        // without an error.
        if (!(numberText >> number)) continue;
        std::string name = line.substr(tab + 1);
        // Later columns, if any, are not part of the name.
        if (const auto more = name.find('\t'); more != std::string::npos) name.resize(more);
        table.symbols_.push_back(Symbol{number, name, kindFromName(name)});
    }
    if (table.symbols_.empty()) throw std::runtime_error("the symbols table holds no symbols");
    return table;
}

// Gives null for an unknown number. Otherwise the pointer leads into the table's own storage and
// must not outlive it.
const Symbol* SymbolTable::byNumber(int number) const {
    const auto it = std::find_if(symbols_.begin(), symbols_.end(),
                                 [number](const Symbol& s) { return s.number == number; });
    return it == symbols_.end() ? nullptr : &*it;
}

const Symbol& SymbolTable::closest(const WeatherKind& kind) const {
    const Symbol* best = &symbols_.front();
    int bestScore = std::numeric_limits<int>::max();
    for (const Symbol& symbol : symbols_) {
        const int score = mismatch(kind, symbol.kind);
        // The strict comparison keeps the earlier symbol on a tie, so the order of lines in the
        // table matters.
        if (score < bestScore) {
            best = &symbol;
            bestScore = score;
        }
    }
    return *best;
}

}  // namespace standin
