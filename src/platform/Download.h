// The synchronous download: the whole body of a web address, fetched while the calling
// thread waits and its run loop does not run.
#pragma once

#include <optional>
#include <string>

#include "platform/URL.h"

namespace platform {

// Blocks until the transfer is over, `timeout` seconds at the most in all (not positive: 60);
// absent on any failure (no answer, time-out, connection error, a body over the platform's
// limit), the body otherwise, whatever the status code. No callbacks, timers or other
// connections of the calling thread run meanwhile. Callable from any thread.
std::optional<std::string> dataWithContentsOfURL(const URL& url, double timeout = 60.0);

}  // namespace platform
