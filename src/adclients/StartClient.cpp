#include "adclients/StartClient.h"

#include "platform/Application.h"
#include "platform/URL.h"
#include "platform/URLConnection.h"
#include "platform/Unicode.h"

namespace adclients {

namespace {

// Nothing of the answer is used: the request is over as soon as the network has answered.
class IgnoreAnswer final : public platform::URLConnectionDelegate {
  public:
    void connectionDidReceiveResponse(platform::URLConnection& c,
                                      const platform::URLResponse& /*r*/) override {
        c.cancel();
    }
};

// A start that nobody hears of must not hang on for long.
constexpr double kStartTimeout = 30.0;

}  // namespace

void StartClient::start(const std::string& applicationID) {
    static IgnoreAnswer ignore;
    const std::string server =
        platform::Application::sharedApplication().setting(kStartServerSetting);
    const std::string address = server + (server.find('?') == std::string::npos ? '?' : '&') +
                                "app=" + platform::percentEscapedQueryValue(applicationID);
    const auto url = platform::URL::URLWithString(address);
    if (!url) return;
    platform::URLRequest request = platform::URLRequest::requestWithURL(*url);
    request.timeoutInterval = kStartTimeout;
    // The platform keeps the connection until it is over.
    platform::URLConnection::connectionWithRequest(request, &ignore);
}

}  // namespace adclients
