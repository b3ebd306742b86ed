// The peak of this process's resident memory while a piece of work runs, for tests and
// benchmarks that bound what a transfer or a reader may hold. Linux keeps the high-water mark
// of resident memory and resets it on request, so the peak is measured, not sampled.
#pragma once

#include <cstddef>
#include <functional>

namespace tovo::test {

// How far above the resident memory at its start the process peaked while `work` ran, in
// bytes. Throws std::runtime_error where the system cannot reset or report the peak.
std::size_t peakResidentGrowthDuring(const std::function<void()>& work);

}  // namespace tovo::test
