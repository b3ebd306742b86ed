// The weather symbols a forecast may name, read from the project's symbols table at start-up.
// Each name is read for what it describes, so the generator asks for weather, not for numbers.
#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace standin {

enum class Phase { Dry, Rain, Sleet, Snow };
enum class Intensity { Light, Normal, Heavy };
enum class Sky { Clear, Fair, PartlyCloudy, Cloudy, Fog };

struct WeatherKind {
    Phase phase = Phase::Dry;
    bool showers = false;
    bool thunder = false;
    Intensity intensity = Intensity::Normal;
    // Only meaningful for dry weather.
    Sky sky = Sky::Cloudy;
};

struct Symbol {
    int number = 0;
    std::string name;
    WeatherKind kind;
};

// What a symbol's English name says about the weather, e.g. "Light sleet showers and thunder".
WeatherKind kindFromName(const std::string& name);

class SymbolTable {
  public:
    // Throws std::runtime_error when the file cannot be read or holds no symbols.
    static SymbolTable load(const std::filesystem::path& path);
    static SymbolTable parse(std::istream& lines);

    const std::vector<Symbol>& symbols() const { return symbols_; }
    const Symbol* byNumber(int number) const;
    // The symbol that describes `kind` best; tables that lack a variant still give the nearest.
    const Symbol& closest(const WeatherKind& kind) const;

  private:
    std::vector<Symbol> symbols_;
};

}  // namespace standin
