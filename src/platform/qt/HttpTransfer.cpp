#include "platform/qt/HttpTransfer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace platform::detail {

namespace {

Error urlError(int code, const char* description) {
    return Error{code, URLErrorDomain, description};
}

// Qt reports the status classes 4xx and 5xx as errors; for the platform they are answers.
bool isHttpStatusError(QNetworkReply::NetworkError e) {
    const int n = static_cast<int>(e);
    return (n >= QNetworkReply::ContentAccessDenied && n <= QNetworkReply::UnknownContentError) ||
           (n >= QNetworkReply::ProtocolInvalidOperationError &&
            n <= QNetworkReply::UnknownServerError) ||
           e == QNetworkReply::ProxyAuthenticationRequiredError;
}

Error errorFor(QNetworkReply::NetworkError e) {
    using QR = QNetworkReply;
    switch (e) {
        case QR::ConnectionRefusedError:
        case QR::ProxyConnectionRefusedError:
        case QR::ProxyNotFoundError:
            return urlError(URLErrorCode::CannotConnectToHost, "Could not connect to the server.");
        case QR::HostNotFoundError:
            return urlError(URLErrorCode::CannotFindHost,
                            "A server with the specified hostname could not be found.");
        case QR::TimeoutError:
        case QR::ProxyTimeoutError:
        case QR::OperationCanceledError:  // only the transfer time-out aborts a live reply
            return urlError(URLErrorCode::TimedOut, "The request timed out.");
        case QR::RemoteHostClosedError:
        case QR::ProxyConnectionClosedError:
            return urlError(URLErrorCode::NetworkConnectionLost,
                            "The network connection was lost.");
        case QR::TooManyRedirectsError:
            return urlError(URLErrorCode::HTTPTooManyRedirects, "too many HTTP redirects");
        case QR::InsecureRedirectError:
        case QR::ProtocolUnknownError:
            return urlError(URLErrorCode::UnsupportedURL, "unsupported URL");
        case QR::SslHandshakeFailedError:
            return urlError(
                URLErrorCode::SecureConnectionFailed,
                "An SSL error has occurred and a secure connection to the server cannot "
                "be made.");
        case QR::TemporaryNetworkFailureError:
        case QR::NetworkSessionFailedError:
            return urlError(URLErrorCode::NotConnectedToInternet,
                            "The Internet connection appears to be offline.");
        case QR::ProtocolFailure:
            return urlError(URLErrorCode::BadServerResponse, "bad server response");
        default:
            return urlError(URLErrorCode::Unknown, "unknown error");
    }
}

constexpr qint64 kReadAhead = qint64{256} * 1024;

bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

QNetworkRequest makeRequest(const URL& url, double timeoutInterval) {
    QNetworkRequest r(
        QUrl::fromEncoded(QByteArray::fromStdString(url.absoluteString()), QUrl::StrictMode));
    r.setHeader(QNetworkRequest::UserAgentHeader, QByteArray::fromStdString(userAgent()));
    r.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    r.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Qt's own following ends chains of two or more hops, and loops, as a success with
    // status 100 and no body; the transfer follows each hop itself.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const double seconds = timeoutInterval > 0 ? timeoutInterval : 60.0;
    r.setTransferTimeout(std::max(1, static_cast<int>(std::lround(seconds * 1000.0))));
    return r;
}

int statusOf(const QNetworkReply& reply) {
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

bool isRedirect(const QNetworkReply& reply) {
    const int status = statusOf(reply);
    const bool redirect =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    return redirect && reply.hasRawHeader("Location");
}

// An informational status, or a redirect status that leads nowhere, cannot end a transfer.
bool isFinalAnswer(int status) {
    return status >= 200 && (status < 300 || status >= 400);
}

URLResponse responseOf(const QNetworkReply& reply) {
    URLResponse r;
    r.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString();
    r.mimeType = type.section(QLatin1Char(';'), 0, 0).trimmed().toLower().toStdString();
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) r.expectedContentLength = length.toLongLong();
    r.url = reply.url().toEncoded().toStdString();
    return r;
}

}  // namespace

std::string userAgent() {
    QString name = QCoreApplication::applicationName();
    if (name.isEmpty()) name = QStringLiteral("app");
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty()) version = QStringLiteral("1.0");
    return QStringLiteral("%1/%2 (Qt)").arg(name, version).toStdString();
}

struct HttpTransfer::Impl {
    TransferHandlers handlers;
    double timeoutInterval = 60.0;
    TransferLimits limits;
    QNetworkAccessManager* manager = nullptr;
    std::unique_ptr<QNetworkAccessManager> ownManager;  // off the main thread only
    QObject receiver;  // the context of every connection: dropping a hop severs them all at once
    QPointer<QNetworkReply> reply;
    URL current;  // the address of the hop under way
    int redirects = 0;
    std::size_t maximumLength = 0;  // of the answer's body, known with its headers
    std::size_t received = 0;
    bool responded = false;
    bool over = false;

    void startHop(const URL& url);
    // Lets the current hop go: no more of its signals, its connection closed.
    void dropReply();

    void fail(const Error& error) {
        if (over) return;
        over = true;
        dropReply();
        if (handlers.done) handlers.done(error);
    }

    void finish() {
        if (over) return;
        over = true;
        QObject::disconnect(reply, nullptr, &receiver, nullptr);
        if (handlers.done) handlers.done(std::nullopt);
    }

    void onMetaDataChanged() {
        if (responded || over || statusOf(*reply) == 0) return;
        if (isRedirect(*reply)) {
            follow();
            return;
        }
        if (!isFinalAnswer(statusOf(*reply))) return;  // decided when the reply is over
        const URLResponse response = responseOf(*reply);
        maximumLength = response.mimeType.rfind("image/", 0) == 0 ? limits.maximumImageLength
                                                                  : limits.maximumDocumentLength;
        if (response.expectedContentLength > 0 &&
            static_cast<unsigned long long>(response.expectedContentLength) > maximumLength) {
            fail(tooLarge());
            return;
        }
        responded = true;
        if (handlers.response) handlers.response(response);
    }

    void onReadyRead() {
        const QNetworkReply* hop = reply.data();
        onMetaDataChanged();
        if (over || reply.data() != hop) return;  // failed, or followed on
        // The body of an answer that is no answer is read only to be dropped, and bounded
        // like any other.
        const std::size_t limit = responded ? maximumLength : limits.maximumDocumentLength;
        const QByteArray bytes = reply->readAll();
        received += static_cast<std::size_t>(bytes.size());
        if (received > limit) {
            fail(tooLarge());
            return;
        }
        if (responded && !bytes.isEmpty() && handlers.data)
            handlers.data(std::string_view(bytes.constData(), bytes.size()));
    }

    void onFinished() {
        const QNetworkReply::NetworkError e = reply->error();
        if (e != QNetworkReply::NoError && !isHttpStatusError(e)) {
            fail(errorFor(e));
            return;
        }
        const QNetworkReply* hop = reply.data();
        onReadyRead();
        if (over || reply.data() != hop) return;  // failed, or followed on
        // No status line, an informational status or a redirect without a target.
        if (!responded) {
            fail(errorFor(QNetworkReply::ProtocolFailure));
            return;
        }
        finish();
    }

    // Like a browser: follow to any host, but only over the web's own schemes, and each
    // target must be an address the platform would request in the first place.
    void follow() {
        if (redirects >= kMaximumRedirects) {
            fail(urlError(URLErrorCode::HTTPTooManyRedirects, "too many HTTP redirects"));
            return;
        }
        ++redirects;
        const std::string location = reply->rawHeader("Location").toStdString();
        const QString scheme =
            QUrl::fromEncoded(QByteArray::fromStdString(location), QUrl::TolerantMode).scheme();
        if (!scheme.isEmpty() && scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 &&
            scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
            fail(errorFor(QNetworkReply::ProtocolUnknownError));
            return;
        }
        const std::optional<URL> next = URL::URLWithString(location, current);
        if (!next) {
            fail(urlError(URLErrorCode::BadURL, "bad URL"));
            return;
        }
        current = *next;
        dropReply();
        startHop(*next);
    }

    static Error tooLarge() {
        return urlError(URLErrorCode::DataLengthExceedsMaximum, "resource exceeds maximum size");
    }
};

namespace {

QPointer<QNetworkAccessManager>& mainThreadManagerSlot() {
    static QPointer<QNetworkAccessManager> manager;
    return manager;
}

// Runs first thing in the application object's destructor. A reply still running when its
// manager goes leaves work queued for the manager's network thread that the thread, told to
// stop at once, may never do, and what that work would have freed leaks. So every reply is
// aborted and gone before the manager is, and the manager goes before the rest of the
// application. The transfers that had them see nothing more.
void tearDownMainThreadManager() {
    QNetworkAccessManager* manager = mainThreadManagerSlot().data();
    if (manager == nullptr) return;
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>()) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        if (reply->isRunning()) reply->abort();
        delete reply;
    }
    delete manager;
}

QNetworkAccessManager* mainThreadManager() {
    QPointer<QNetworkAccessManager>& manager = mainThreadManagerSlot();
    if (manager.isNull()) {
        // Parented too, so that it never outlives the application object.
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        qAddPostRoutine(tearDownMainThreadManager);
    }
    return manager.data();
}

}  // namespace

void HttpTransfer::Impl::startHop(const URL& url) {
    received = 0;
    reply = manager->get(makeRequest(url, timeoutInterval));
    QNetworkReply* r = reply.data();
    // Qt reads ahead of the transfer only this far, so that a body that comes faster than it
    // is taken (or while the thread is busy elsewhere) waits in the socket, not in memory.
    r->setReadBufferSize(kReadAhead);
    QObject::connect(r, &QNetworkReply::metaDataChanged, &receiver,
                     [this] { onMetaDataChanged(); });
    QObject::connect(r, &QNetworkReply::readyRead, &receiver, [this] { onReadyRead(); });
    QObject::connect(r, &QNetworkReply::finished, &receiver, [this] { onFinished(); });
}

void HttpTransfer::Impl::dropReply() {
    if (reply.isNull()) return;
    QNetworkReply* r = reply.data();
    reply.clear();
    QObject::disconnect(r, nullptr, &receiver, nullptr);
    if (r->isRunning()) r->abort();
    // Perhaps inside one of its own signals: deleted once that has returned. An own manager
    // takes what is left with it.
    r->deleteLater();
}

HttpTransfer::HttpTransfer(const URLRequest& request, TransferHandlers handlers)
    : impl_(std::make_unique<Impl>()) {
    impl_->handlers = std::move(handlers);
    impl_->timeoutInterval = request.timeoutInterval;
    impl_->limits = transferLimits();
    if (onMainThread()) {
        impl_->manager = mainThreadManager();
    } else {
        impl_->ownManager = std::make_unique<QNetworkAccessManager>();
        impl_->manager = impl_->ownManager.get();
    }
    impl_->current = request.url;
    impl_->startHop(request.url);
}

HttpTransfer::~HttpTransfer() {
    cancel();
}

void HttpTransfer::cancel() {
    impl_->over = true;
    impl_->dropReply();
}

}  // namespace platform::detail
