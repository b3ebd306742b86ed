// Asynchronous GET transfers that report to a delegate through the main run loop: the
// response, the body in chunks as it arrives, then exactly one of failure or completion.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/DelegateLifetime.h"
#include "platform/Object.h"
#include "platform/URL.h"

namespace platform {

class URLConnection;

// Not owned by the connection. A delegate destroyed while its connection runs is no longer
// called; callbacks may start other connections or cancel this one.
class URLConnectionDelegate {
  public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(URLConnection& /*c*/, const URLResponse& /*r*/) {}
    virtual void connectionDidReceiveData(URLConnection& /*c*/, std::string_view /*data*/) {}
    virtual void connectionDidFailWithError(URLConnection& /*c*/, const Error& /*e*/) {}
    virtual void connectionDidFinishLoading(URLConnection& /*c*/) {}

  private:
    template <class D>
    friend class DelegateRef;
    DelegateLifetime lifetime_;
};

class URLConnection : public Object {
    struct Key {
        explicit Key() = default;
    };

  public:
    // Starts a GET at once, from the main thread; the platform keeps the connection alive
    // until it has finished, failed or been cancelled. HTTP status codes are not failures.
    static std::shared_ptr<URLConnection> connectionWithRequest(const URLRequest& request,
                                                                URLConnectionDelegate* delegate);

    // No further callbacks.
    void cancel();
    const URLRequest& request() const;

    // Connections still running.
    static size_t inFlight();

    URLConnection(Key key, const URLRequest& request, URLConnectionDelegate* delegate);
    ~URLConnection() override;

  private:
    struct Impl;
    void start();
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
