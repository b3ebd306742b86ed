#include "platform/qt/HttpTransfer.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QUrl>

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

// Parented to the application, so it goes before the application does.
QNetworkAccessManager* mainThreadManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (manager.isNull()) manager = new QNetworkAccessManager(QCoreApplication::instance());
    return manager.data();
}

bool onMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

QNetworkRequest makeRequest(const URLRequest& request) {
    QNetworkRequest r(QUrl::fromEncoded(QByteArray::fromStdString(request.url.absoluteString()),
                                        QUrl::StrictMode));
    r.setHeader(QNetworkRequest::UserAgentHeader, QByteArray::fromStdString(userAgent()));
    r.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    r.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    r.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   QNetworkRequest::UserVerifiedRedirectPolicy);
    const double seconds = request.timeoutInterval > 0 ? request.timeoutInterval : 60.0;
    r.setTransferTimeout(std::max(1, static_cast<int>(std::lround(seconds * 1000.0))));
    return r;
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
    std::unique_ptr<QNetworkAccessManager> ownManager;  // off the main thread only
    QObject receiver;  // the context of every connection: cancel() severs them all at once
    QPointer<QNetworkReply> reply;
    bool responded = false;
    bool over = false;

    // Qt shows the headers of each hop; only the final answer is the response.
    bool atRedirectHop() const {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const bool redirect = status == 301 || status == 302 || status == 303 || status == 305 ||
                              status == 307 || status == 308;
        return redirect && reply->hasRawHeader("Location");
    }

    // `last`: the reply is over, so even a redirect status is the answer.
    void deliverResponse(bool last = false) {
        if (responded || over) return;
        if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return;
        if (!last && atRedirectHop()) return;
        responded = true;
        if (handlers.response) handlers.response(responseOf(*reply));
    }

    void deliverData(bool last = false) {
        deliverResponse(last);
        if (over) return;
        const QByteArray bytes = reply->readAll();
        if (!responded) return;  // the body of a hop
        if (!bytes.isEmpty() && handlers.data)
            handlers.data(std::string_view(bytes.data(), bytes.size()));
    }

    void finish(const std::optional<Error>& error) {
        if (over) return;
        over = true;
        QObject::disconnect(reply, nullptr, &receiver, nullptr);
        if (handlers.done) handlers.done(error);
    }

    void onFinished() {
        const QNetworkReply::NetworkError e = reply->error();
        const bool answered = e == QNetworkReply::NoError || isHttpStatusError(e);
        if (answered) {
            deliverData(true);
            if (!responded && !over) {  // a reply without a status line is no HTTP answer
                finish(errorFor(QNetworkReply::ProtocolFailure));
                return;
            }
            finish(std::nullopt);
        } else {
            finish(errorFor(e));
        }
    }

    // Like a browser: follow to any host, but only over the web's own schemes.
    void onRedirected(const QUrl& to) {
        const QString scheme = to.scheme();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            emit reply->redirectAllowed();
            return;
        }
        finish(errorFor(QNetworkReply::ProtocolUnknownError));
        reply->abort();
    }
};

HttpTransfer::HttpTransfer(const URLRequest& request, TransferHandlers handlers)
    : impl_(std::make_unique<Impl>()) {
    impl_->handlers = std::move(handlers);
    QNetworkAccessManager* manager = nullptr;
    if (onMainThread()) {
        manager = mainThreadManager();
    } else {
        impl_->ownManager = std::make_unique<QNetworkAccessManager>();
        manager = impl_->ownManager.get();
    }
    impl_->reply = manager->get(makeRequest(request));
    Impl* d = impl_.get();
    QNetworkReply* r = d->reply.data();
    QObject::connect(r, &QNetworkReply::metaDataChanged, &d->receiver,
                     [d] { d->deliverResponse(); });
    QObject::connect(r, &QNetworkReply::readyRead, &d->receiver, [d] { d->deliverData(); });
    QObject::connect(r, &QNetworkReply::redirected, &d->receiver,
                     [d](const QUrl& to) { d->onRedirected(to); });
    QObject::connect(r, &QNetworkReply::finished, &d->receiver, [d] { d->onFinished(); });
}

HttpTransfer::~HttpTransfer() {
    cancel();
    // A reply may not be deleted inside its own signal; the shared manager's loop keeps
    // running, so let it go there. An own manager takes its replies with it.
    if (!impl_->ownManager && !impl_->reply.isNull()) impl_->reply->deleteLater();
}

void HttpTransfer::cancel() {
    impl_->over = true;
    if (impl_->reply.isNull()) return;
    QObject::disconnect(impl_->reply, nullptr, &impl_->receiver, nullptr);
    if (impl_->reply->isRunning()) impl_->reply->abort();
}

}  // namespace platform::detail
