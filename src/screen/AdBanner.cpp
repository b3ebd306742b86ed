// The ad banner: each request puts a fresh banner in front of the screen and asks it for an
// ad; the banner's callbacks are only logged.
#include "adclients/BannerView.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "screen/Settings.h"
#include "screen/tovoAppDelegate.h"

using platform::NSLog;

void tovoAppDelegate::requestAd() {
    if (bannerView_) {
        // Cleared first: the old banner may still be answered, and must tell nobody.
        bannerView_->setDelegate(nullptr);
        bannerView_->removeFromSuperview();
    }
    bannerView_ = adclients::BannerView::make(platform::RectMake(288, 95, 468, 60));

    const auto& app = platform::Application::sharedApplication();
    bannerView_->setDelegate(this);
    bannerView_->setPublisherID(app.setting(settings::kAdPublisherId));
    bannerView_->setPresentingViewController(viewController);
    if (viewController) viewController->view()->addSubview(bannerView_);

    adclients::AdRequest request = adclients::AdRequest::request();
    request.setTestDevices({"Simulator", app.setting(settings::kAdTestDevice)});
    bannerView_->loadRequest(request);
    NSLog("Banner view send request");
}

void tovoAppDelegate::bannerViewDidReceiveAd(adclients::BannerView& /*banner*/) {
    NSLog("did receive banner");
}

void tovoAppDelegate::bannerViewDidFailToReceiveAdWithError(adclients::BannerView& /*banner*/,
                                                            const platform::Error& error) {
    // The callback's own name, then what went wrong.
    NSLog(std::string(__func__) + error.localizedDescription);
}

void tovoAppDelegate::bannerViewWillLeaveApplication(adclients::BannerView& /*banner*/) {
    NSLog("WILL LEAVE...");
}
