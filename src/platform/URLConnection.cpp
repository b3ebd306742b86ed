#include "platform/URLConnection.h"

#include <algorithm>
#include <vector>

#include "platform/RunLoop.h"
#include "platform/qt/HttpTransfer.h"

namespace platform {

namespace {

// The connections the platform keeps alive while they run; main thread only.
std::vector<std::shared_ptr<URLConnection>>& running() {
    static std::vector<std::shared_ptr<URLConnection>> connections;
    return connections;
}

void release(const URLConnection* connection) {
    auto& all = running();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [connection](const auto& c) { return c.get() == connection; }),
              all.end());
}

}  // namespace

struct URLConnection::Impl {
    URLRequest request;
    DelegateRef<URLConnectionDelegate> delegate;
    std::unique_ptr<detail::HttpTransfer> transfer;
    bool cancelled = false;
};

URLConnection::URLConnection(Key /*key*/, const URLRequest& request,
                             URLConnectionDelegate* delegate)
    : impl_(std::make_unique<Impl>()) {
    impl_->request = request;
    impl_->delegate = DelegateRef<URLConnectionDelegate>(delegate);
}

URLConnection::~URLConnection() {
    if (!impl_->transfer) return;
    // The last reference may go inside one of the transfer's own callbacks; the transfer
    // is let go once that call has returned.
    impl_->transfer->cancel();
    RunLoop::main().post(
        [transfer = std::shared_ptr<detail::HttpTransfer>(std::move(impl_->transfer))] {});
}

std::shared_ptr<URLConnection> URLConnection::connectionWithRequest(
    const URLRequest& request, URLConnectionDelegate* delegate) {
    auto connection = std::make_shared<URLConnection>(Key(), request, delegate);
    running().push_back(connection);
    connection->start();
    return connection;
}

void URLConnection::start() {
    // Each callback holds the connection, so a delegate that drops its last reference or
    // cancels from inside a callback does not pull the connection out from under it.
    const std::weak_ptr<Object> weak = weak_from_this();
    auto call = [weak](auto&& deliver) {
        auto self = std::static_pointer_cast<URLConnection>(weak.lock());
        if (!self || self->impl_->cancelled) return;
        if (URLConnectionDelegate* d = self->impl_->delegate.get()) deliver(*d, *self);
    };
    detail::TransferHandlers handlers;
    handlers.response = [call](const URLResponse& r) {
        call([&r](URLConnectionDelegate& d, URLConnection& c) {
            d.connectionDidReceiveResponse(c, r);
        });
    };
    handlers.data = [call](std::string_view bytes) {
        call([bytes](URLConnectionDelegate& d, URLConnection& c) {
            d.connectionDidReceiveData(c, bytes);
        });
    };
    handlers.done = [weak, call](const std::optional<Error>& error) {
        auto self = std::static_pointer_cast<URLConnection>(weak.lock());
        if (!self) return;
        release(self.get());
        call([&error](URLConnectionDelegate& d, URLConnection& c) {
            if (error) {
                d.connectionDidFailWithError(c, *error);
            } else {
                d.connectionDidFinishLoading(c);
            }
        });
    };
    impl_->transfer = std::make_unique<detail::HttpTransfer>(impl_->request, std::move(handlers));
}

void URLConnection::cancel() {
    if (impl_->cancelled) return;
    impl_->cancelled = true;
    if (impl_->transfer) impl_->transfer->cancel();
    release(this);
}

const URLRequest& URLConnection::request() const {
    return impl_->request;
}

size_t URLConnection::inFlight() {
    return running().size();
}

}  // namespace platform
