/*
 * Turns a banner request into either a clickable ad or an error for the delegate. loadRequest
 * replaces the banner's single Load, which builds the address, gathers status and body from the
 * connection's callbacks and passes them to readAdAnswer. Timeouts, failed connections, oversized
 * bodies and finished answers all end in loadEnded, which detaches the Load before telling the
 * delegate. Destroying a Load early cancels its connection and timer, so an abandoned load reports
 * nothing. The touch methods use the click address left by the last successful load.
 */
#include "adclients/BannerView.h"

#include <optional>
#include <variant>

#include "adclients/AdAnswer.h"
#include "platform/Application.h"
#include "platform/RunLoop.h"
#include "platform/URLConnection.h"
#include "platform/Unicode.h"

namespace adclients {

namespace {

platform::Error adError(int code, std::string description) {
    return {code, AdErrorDomain, std::move(description)};
}

platform::Error noConnection(const std::string& why) {
    return adError(AdErrorCode::NoConnection, "No connection to the ad network: " + why);
}

platform::Error timedOut() {
    return adError(AdErrorCode::TimedOut,
                   "The ad network did not answer within " +
                       std::to_string(static_cast<int>(BannerView::kLoadTimeout)) + " seconds.");
}

platform::Error badAnswer(const std::string& what) {
    return adError(AdErrorCode::BadAnswer, "Bad answer from the ad network: " + what + ".");
}

// A 503 arrives here as Malformed, since readAdAnswer counts only 4xx as refusals, and becomes
// BadAnswer with "status 503" in its text.
platform::Error faultError(const AnswerFault& fault) {
    switch (fault.kind) {
        case AnswerFault::Kind::NoAd:
            return adError(AdErrorCode::NoAd, "The ad network has no ad to show.");
        case AnswerFault::Kind::Refused:
            return adError(AdErrorCode::RequestRefused,
                           "The ad network refused the request (" + fault.what + ").");
        case AnswerFault::Kind::Malformed:
            break;
    }
    return badAnswer(fault.what);
}

// The banner network's address with the request in its query, or absent when the setting
// holds no web address.
std::optional<platform::URL> requestAddress(const std::string& server,
                                            const std::string& publisherID,
                                            const AdRequest& request, int scale) {
    using platform::percentEscapedQueryValue;
    std::string address = server;
    address += server.find('?') == std::string::npos ? '?' : '&';
    // The publisher part brings its own trailing '&', so the query stays well formed without it.
    // Publisher p1, scale 2 and device d1 give publisher=p1&size=468x60&scale=2&testdevice=d1.
    if (!publisherID.empty()) address += "publisher=" + percentEscapedQueryValue(publisherID) + '&';
    address += "size=468x60&scale=" + std::to_string(scale);
    for (const std::string& device : request.testDevices()) {
        address += "&testdevice=" + percentEscapedQueryValue(device);
    }
    return platform::URL::URLWithString(address);
}

}  // namespace

// One ad request in flight: gathers the answer, bounded in size and time, and reports the
// outcome to its banner once. Its connection and its delayed calls end with it.
class BannerView::Load final : public platform::URLConnectionDelegate {
  public:
    Load(BannerView& banner, const AdRequest& request) : banner_(banner) {
        // The same scale is requested here and later given to readAdAnswer: at 2, an image of
        // 936x120 pixels covers 468x60 points.
        scale_ = platform::Image::prefersHighDensity() ? 2 : 1;
        const std::string server =
            platform::Application::sharedApplication().setting(kBannerServerSetting);
        const auto url = requestAddress(server, banner.publisherID(), request, scale_);
        // A direct fail() here would run before loadRequest has stored this object in load_:
        // loadEnded would find nothing to detach, and the finished load would then be stored as if
        // running.
        if (!url) {
            const std::string why = server.empty()
                                        ? "no ad network address is set"
                                        : "its address \"" + server + "\" is not a web address";
            // Reported from the run loop, as every other outcome is.
            platform::performSelectorAfterDelay(
                this, [this, why] { fail(noConnection(why)); }, 0);
            return;
        }
        platform::URLRequest r = platform::URLRequest::requestWithURL(*url);
        r.timeoutInterval = kLoadTimeout;
        platform::performSelectorAfterDelay(
            this, [this] { fail(timedOut()); }, kLoadTimeout);
        connection_ = platform::URLConnection::connectionWithRequest(r, this);
    }

    // The delayed calls capture a raw this and the connection reports to it, so both must stop
    // first. connection_ is null when the address was rejected.
    ~Load() override {
        platform::cancelPreviousPerformRequestsWithTarget(this);
        if (connection_) connection_->cancel();
    }

    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    void connectionDidReceiveResponse(platform::URLConnection& /*c*/,
                                      const platform::URLResponse& r) override {
        status_ = r.statusCode;
        // The limit is cast to signed so that a negative length compares as below it, not as a
        // huge unsigned number.
        if (r.expectedContentLength > static_cast<long long>(kMaxAnswerBytes)) tooLong();
    }

    void connectionDidReceiveData(platform::URLConnection& /*c*/, std::string_view data) override {
        // Checked before appending, so body_ never exceeds 262144 bytes; exactly that many still
        // pass. The return matters because tooLong() destroys this object.
        if (body_.size() + data.size() > kMaxAnswerBytes) {
            tooLong();
            return;
        }
        body_.append(data);
    }

    void connectionDidFailWithError(platform::URLConnection& /*c*/,
                                    const platform::Error& e) override {
        if (e.code == platform::URLErrorCode::TimedOut) {
            fail(timedOut());
        } else {
            fail(noConnection(e.localizedDescription));
        }
    }

    void connectionDidFinishLoading(platform::URLConnection& /*c*/) override {
        auto outcome = readAdAnswer(status_, body_, scale_);
        if (auto* fault = std::get_if<AnswerFault>(&outcome)) {
            fail(faultError(*fault));
            return;
        }
        Ad& ad = std::get<Ad>(outcome);
        banner_.loadEnded(nullptr, std::move(ad.image), std::move(ad.clickThrough));
    }

  private:
    void tooLong() { fail(badAnswer("longer than " + std::to_string(kMaxAnswerBytes) + " bytes")); }
    // Ends this load: nothing of it may be touched afterwards.
    void fail(const platform::Error& error) { banner_.loadEnded(&error, nullptr, {}); }

    BannerView& banner_;
    std::shared_ptr<platform::URLConnection> connection_;
    int status_ = 0;
    int scale_ = 1;
    std::string body_;
};

BannerView::BannerView(platform::Rect frame) : View(frame) {
    // Until an ad is shown the banner is only a place: touches go to whatever is beneath.
    setUserInteractionEnabled(false);
}

// Defined here because destroying load_ needs the complete Load type, which the header only
// declares.
BannerView::~BannerView() = default;

void BannerView::loadRequest(const AdRequest& request) {
    // Cancels the old load first; the assignment alone would start the new one while the old still
    // ran.
    load_.reset();
    load_ = std::make_unique<Load>(*this, request);
}

void BannerView::loadEnded(const platform::Error* error, platform::ImagePtr image,
                           std::string click) {
    // The delegate may drop its last hold on this banner while it is being told.
    const auto pin = weak_from_this().lock();
    // Emptying load_ lets the delegate call loadRequest from its callback: the new load survives
    // in load_, while the ended one, whose method is still on the call stack, lives until this
    // function returns.
    const std::unique_ptr<Load> ended = std::move(load_);
    // An error skips this block, so an earlier ad keeps its image, address and touches.
    if (error == nullptr) {
        if (!adImageView_) {
            adImageView_ = platform::ImageView::make(bounds());
            addSubview(adImageView_);
        }
        adImageView_->setImage(std::move(image));
        clickThrough_ = std::move(click);
        setUserInteractionEnabled(true);
    }
    if (BannerViewDelegate* d = delegate_.get()) {
        if (error == nullptr) {
            d->bannerViewDidReceiveAd(*this);
        } else {
            d->bannerViewDidFailToReceiveAdWithError(*this, *error);
        }
    }
}

void BannerView::touchesBegan(const platform::TouchEvent& /*e*/) {
    tracking_ = !clickThrough_.empty();
}

void BannerView::touchesEnded(const platform::TouchEvent& e) {
    if (!tracking_) return;
    // Cleared before the position test, so a release outside the banner also ends the touch
    // without a click.
    tracking_ = false;
    if (!pointInside(e.location)) return;
    const auto pin = weak_from_this().lock();
    // Copied so that the address opened is the one clicked, whatever the delegate does to the
    // banner in its callback.
    const std::string address = clickThrough_;
    if (BannerViewDelegate* d = delegate_.get()) d->bannerViewWillLeaveApplication(*this);
    // The desktop opens only a web address: an ad that names anything else opens nothing.
    platform::Application::sharedApplication().openURL(platform::URL::URLWithString(address));
}

void BannerView::touchesCancelled(const platform::TouchEvent& /*e*/) {
    tracking_ = false;
}

}  // namespace adclients
