// One GET made the way every transfer of the platform is made (its user agent, no cookies or
// credentials, the request's stall time-out, at most ten redirects, each over http or https
// only, a bounded body), reported through plain callbacks on the thread that started it.
// Internal to the platform.
#pragma once

#include <string>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/URL.h"

namespace platform::detail {

// "name/version (Qt)" of the running application, as services ask clients to identify themselves.
std::string userAgent();

inline constexpr int kMaximumRedirects = 10;

struct TransferHandlers {
    std::function<void(const URLResponse&)> response;       // once, when the final headers arrive
    std::function<void(std::string_view)> data;             // each chunk of the body, in order
    std::function<void(const std::optional<Error>&)> done;  // once: the failure, or none
};

// Starts at construction. The thread needs a running event loop for anything to happen;
// on the main thread the transfer shares the application's manager, elsewhere it has its
// own. A handler may call cancel() but must not destroy the transfer. When the application
// object goes away, the transfers still running on its manager are cancelled before the
// manager is torn down.
class HttpTransfer {
  public:
    HttpTransfer(const URLRequest& request, TransferHandlers handlers);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // No handler is called after this.
    void cancel();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::detail
