#include "platform/Download.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/qt/HttpTransfer.h"

namespace platform {

std::optional<std::string> dataWithContentsOfURL(const URL& url, double timeout) {
    if (QCoreApplication::instance() == nullptr) return std::nullopt;
    const double seconds = timeout > 0 ? timeout : 60.0;
    std::optional<std::string> result;
    // The transfer runs on a thread of its own, with its own manager and loop, so waiting
    // never turns the caller's loop.
    std::thread worker([&result, &url, seconds] {
        QEventLoop loop;
        std::string body;
        bool over = false;
        bool failed = false;
        detail::TransferHandlers handlers;
        handlers.response = [&body](const URLResponse& response) {
            // Announced lengths beyond the platform's limit have failed before this.
            if (response.expectedContentLength > 0)
                body.reserve(static_cast<std::size_t>(response.expectedContentLength));
        };
        handlers.data = [&body](std::string_view bytes) { body.append(bytes); };
        handlers.done = [&](const std::optional<Error>& error) {
            over = true;
            failed = error.has_value();
            loop.quit();
        };
        URLRequest request = URLRequest::requestWithURL(url);
        request.timeoutInterval = seconds;
        detail::HttpTransfer transfer(request, std::move(handlers));
        // The stall time-out alone would let a server that sends a byte now and then hold the
        // caller for ever: the whole download gets the same time.
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            over = true;
            failed = true;
            transfer.cancel();
            loop.quit();
        });
        deadline.start(std::max(1, static_cast<int>(std::lround(seconds * 1000.0))));
        if (!over) loop.exec();
        if (!failed) result = std::move(body);
    });
    worker.join();
    return result;
}

}  // namespace platform
