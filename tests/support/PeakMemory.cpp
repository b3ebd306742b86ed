#include "support/PeakMemory.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace tovo::test {
namespace {

// A field of /proc/self/status given in kB, in bytes.
std::size_t statusField(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1)) * 1024;
    }
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

}  // namespace

std::size_t peakResidentGrowthDuring(const std::function<void()>& work) {
    {
        // "5" resets the high-water mark to what is resident now.
        std::ofstream clear("/proc/self/clear_refs");
        if (!(clear << "5").flush()) throw std::runtime_error("cannot reset the resident peak");
    }
    const std::size_t before = statusField("VmRSS");
    work();
    const std::size_t peak = statusField("VmHWM");
    return peak > before ? peak - before : 0;
}

}  // namespace tovo::test
