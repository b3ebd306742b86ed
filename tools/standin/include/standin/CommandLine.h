// The options of the tovo-standin program and how they are read from its command line.
// Defaults: port 8642, the symbols table and place lists of the build's resources, and the
// geocoder's gazetteer of the source tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace standin {

struct Options {
    int port = 8642;
    std::filesystem::path symbols;
    std::filesystem::path places;
    std::filesystem::path gazetteer;
    bool help = false;
};

// Throws std::invalid_argument with a message fit for the user.
Options parseCommandLine(const std::vector<std::string>& arguments, const Options& defaults);
std::string usage();

}  // namespace standin
