// Fixed moments for the generator's tests, in a fixed time zone with summer time, so the
// period arithmetic is checked the same on every machine.
#pragma once

#include <chrono>

namespace tovo::test {

// Central European rules, given inline so no zone database is needed.
void useCentralEuropeanTime();
// The instant at that local wall-clock time in the current zone.
std::chrono::system_clock::time_point localInstant(int year, int month, int day, int hour,
                                                   int minute = 0);

}  // namespace tovo::test
