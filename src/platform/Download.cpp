#include "platform/Download.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <thread>

#include "platform/qt/HttpTransfer.h"

namespace platform {

std::optional<std::string> dataWithContentsOfURL(const URL& url, double timeout) {
    if (QCoreApplication::instance() == nullptr) return std::nullopt;
    std::optional<std::string> result;
    // The transfer runs on a thread of its own, with its own manager and loop, so waiting
    // never turns the caller's loop.
    std::thread worker([&result, &url, timeout] {
        QEventLoop loop;
        std::string body;
        bool over = false;
        bool failed = false;
        detail::TransferHandlers handlers;
        handlers.data = [&body](std::string_view bytes) { body.append(bytes); };
        handlers.done = [&](const std::optional<Error>& error) {
            over = true;
            failed = error.has_value();
            loop.quit();
        };
        URLRequest request = URLRequest::requestWithURL(url);
        request.timeoutInterval = timeout;
        detail::HttpTransfer transfer(request, std::move(handlers));
        if (!over) loop.exec();
        if (!failed) result = std::move(body);
    });
    worker.join();
    return result;
}

}  // namespace platform
