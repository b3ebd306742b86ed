/*
 * Turns the program's arguments into options, starting from the caller's defaults, so an option
 * left out keeps its default and one given twice takes the later value. An unknown option, a
 * missing value or a bad port throws std::invalid_argument, which main answers with the usage text
 * and exit status 2.
 */
#include "standin/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace standin {
namespace {

int portNumber(const std::string& text) {
    int port = -1;
    const auto* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, port);
    // from_chars stops at the first character that does not fit, so "80x" would pass as 80 without
    // the check that it reached the end. Empty or overflowing text sets the error.
    if (error != std::errc() || ptr != end || port < 0 || port > 65535) {
        throw std::invalid_argument("not a port number: " + text);
    }
    return port;
}

}  // namespace

std::string usage() {
    return "usage: tovo-standin [--port N] [--symbols PATH] [--places DIR] [--gazetteer PATH]\n"
           "  --port N        port on 127.0.0.1 (default 8642; 0 picks a free one)\n"
           "  --symbols PATH  the weather symbols table (default: symbols.tsv in the build's\n"
           "                  resources)\n"
           "  --places DIR    folder with the place lists noreg.txt and verda.txt (default: the\n"
           "                  build's resources)\n"
           "  --gazetteer PATH\n"
           "                  the places the geocoder knows (default: data/gazetteer.tsv of\n"
           "                  the stand-in's sources)\n";
}

Options parseCommandLine(const std::vector<std::string>& arguments, const Options& defaults) {
    Options options = defaults;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Only the first "=" splits, so "--places=/a=b" gives "/a=b". "--port=" counts as having a
        // value, an empty one, which portNumber then refuses.
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help" || name == "-h") {
            // Parsing goes on after this, so a bad option later in the line still throws.
            options.help = true;
            continue;
        }
        if (name != "--port" && name != "--symbols" && name != "--places" &&
            name != "--gazetteer") {
            throw std::invalid_argument("unknown option: " + arguments[i]);
        }
        if (!value) {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(name + " needs a value");
            // Takes the next argument whatever it looks like, even one starting with "--", and
            // steps past it so that it is not read as an option.
            value = arguments[++i];
        }
        if (name == "--port") {
            options.port = portNumber(*value);
        } else if (name == "--symbols") {
            options.symbols = *value;
        } else if (name == "--gazetteer") {
            options.gazetteer = *value;
        } else {
            options.places = *value;
        }
    }
    return options;
}

}  // namespace standin
