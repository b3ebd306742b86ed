// The banner-ad client: a 468 × 60 banner view that loads an ad from its ad network, shows
// the ad's image, tells its delegate how the load went, and leaves for the ad's web address
// when the ad is clicked. Everything runs on the main thread; nothing waits for the network.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "adclients/AdRequest.h"
#include "platform/DelegateLifetime.h"
#include "platform/ImageView.h"
#include "platform/URL.h"
#include "platform/View.h"
#include "platform/ViewController.h"

namespace adclients {

class BannerView;

// The error domain of a failed load, and its codes.
inline constexpr const char* AdErrorDomain = "AdErrorDomain";
namespace AdErrorCode {
inline constexpr int NoConnection = 1;    // the network could not be reached
inline constexpr int TimedOut = 2;        // no whole answer in time
inline constexpr int BadAnswer = 3;       // an answer that holds no usable ad
inline constexpr int NoAd = 4;            // the network has nothing to show
inline constexpr int RequestRefused = 5;  // the network would not serve this request
}  // namespace AdErrorCode

// The application setting that holds the banner network's address (an absolute http or
// https address; the request's query is appended to it).
inline constexpr const char* kBannerServerSetting = "adBannerServer";

// Told how a banner's loads go, on the main thread. Not owned by the banner: a delegate that
// has been destroyed, or that the banner no longer names, is not called.
class BannerViewDelegate {
  public:
    virtual ~BannerViewDelegate() = default;
    virtual void bannerViewDidReceiveAd(BannerView& /*banner*/) {}
    virtual void bannerViewDidFailToReceiveAdWithError(BannerView& /*banner*/,
                                                       const platform::Error& /*error*/) {}
    // The ad was clicked: its web address is opened in the browser right after this.
    virtual void bannerViewWillLeaveApplication(BannerView& /*banner*/) {}

  private:
    template <class D>
    friend class platform::DelegateRef;
    platform::DelegateLifetime lifetime_;
};

class BannerView : public platform::View {
  public:
    // The banner's size in points.
    static constexpr double kWidth = 468;
    static constexpr double kHeight = 60;
    // A load that has no whole answer by then fails, however slowly the answer trickles in.
    static constexpr double kLoadTimeout = 10.0;
    // An answer longer than this is not an ad.
    static constexpr std::size_t kMaxAnswerBytes = std::size_t{256} * 1024;

    explicit BannerView(platform::Rect frame);
    ~BannerView() override;
    static std::shared_ptr<BannerView> make(platform::Rect frame) {
        return std::make_shared<BannerView>(frame);
    }

    BannerViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(BannerViewDelegate* delegate) {
        delegate_ = platform::DelegateRef<BannerViewDelegate>(delegate);
    }
    const std::string& publisherID() const { return publisherID_; }
    void setPublisherID(std::string id) { publisherID_ = std::move(id); }
    // Held weakly: the banner is shown inside that controller's view.
    std::shared_ptr<platform::ViewController> presentingViewController() const {
        return presentingViewController_.lock();
    }
    void setPresentingViewController(const std::shared_ptr<platform::ViewController>& c) {
        presentingViewController_ = c;
    }

    // Asks the network for an ad; a load still running is abandoned. The banner keeps
    // showing its last ad until a new one has arrived.
    void loadRequest(const AdRequest& request);

    void touchesBegan(const platform::TouchEvent& e) override;
    void touchesEnded(const platform::TouchEvent& e) override;
    void touchesCancelled(const platform::TouchEvent& e) override;

  private:
    class Load;
    // The running load has ended with an ad (error null) or an error; it is gone on return.
    void loadEnded(const platform::Error* error, platform::ImagePtr image, std::string click);

    platform::DelegateRef<BannerViewDelegate> delegate_;
    std::string publisherID_;
    std::weak_ptr<platform::ViewController> presentingViewController_;
    std::shared_ptr<platform::ImageView> adImageView_;
    std::string clickThrough_;
    std::unique_ptr<Load> load_;
    bool tracking_ = false;
};

}  // namespace adclients
