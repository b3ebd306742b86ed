// Deterministic hashing and pseudo-random numbers for the made-up weather.
// Own implementations so that a place gives the same forecast on every platform and library.
#pragma once

#include <cstdint>
#include <string_view>

namespace standin {

// 64-bit FNV-1a: stable across compilers, unlike std::hash.
std::uint64_t hash64(std::string_view text);

// splitmix64 with its own uniform and normal draws; std distributions differ between libraries.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // In [0, 1).
    double uniform();
    double uniform(double low, double high) { return low + (high - low) * uniform(); }
    // Standard normal.
    double normal();
    bool chance(double probability) { return uniform() < probability; }

  private:
    std::uint64_t state_;
};

}  // namespace standin
