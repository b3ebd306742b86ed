// What a banner asks its ad network for: an ad request carries the devices on which the
// network is to serve test ads only.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace adclients {

class AdRequest {
  public:
    static AdRequest request() { return {}; }

    // Sent with the request in this order.
    const std::vector<std::string>& testDevices() const { return testDevices_; }
    void setTestDevices(std::vector<std::string> devices) { testDevices_ = std::move(devices); }

  private:
    std::vector<std::string> testDevices_;
};

}  // namespace adclients
