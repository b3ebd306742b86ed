#include "support/AppHarness.h"

#include "platform/Application.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "screen/Settings.h"

AppHarness::AppHarness()
    : clock(std::make_shared<platform::VirtualClock>()),
      delegate(std::make_shared<tovoAppDelegate>()),
      window(platform::Window::make()),
      controller(std::make_shared<tovoViewController>()) {
    platform::RunLoop::main().setClock(clock);
    platform::Bundle::mainBundle().setResourcePath(TOVO_TEST_RESOURCE_DIR);
    settings::registerBuildSettings();
    auto& app = platform::Application::sharedApplication();
    app.setDelegate(delegate);
    delegate->setWindow(window);
    delegate->setViewController(controller);
}

AppHarness::~AppHarness() {
    platform::RunLoop::main().cancelPreviousPerformRequestsWithTarget(delegate.get());
    platform::Application::sharedApplication().setDelegate(nullptr);
}

void AppHarness::launch() {
    delegate->applicationDidFinishLaunchingWithOptions(platform::Application::sharedApplication());
}

std::string forecastDocument(const std::vector<std::string>& periods, const std::string& sunrise,
                             const std::string& sunset) {
    std::string doc =
        "<?xml version=\"1.0\" "
        "encoding=\"utf-8\"?>\n<weatherdata>\n<location><name>Bergen</name></location>\n";
    doc += "<sun rise=\"" + sunrise + "\" set=\"" + sunset + "\" />\n<forecast><tabular>\n";
    for (const auto& p : periods) {
        const auto f = platform::componentsSeparatedByString(p, "|");
        doc += "<time from=\"" + f.at(0) + "\" to=\"" + f.at(1) + "\" period=\"" + f.at(2) + "\">";
        doc += "<symbol number=\"" + f.at(3) + "\" name=\"Partly cloudy\" />";
        doc += "<precipitation value=\"0.0\" minvalue=\"0.0\" maxvalue=\"0.0\" />";
        doc += "<windDirection deg=\"218.4\" code=\"SW\" name=\"Southwest\" />";
        doc += "<windSpeed mps=\"3.2\" name=\"Light breeze\" />";
        doc += "<temperature unit=\"celsius\" value=\"" + f.at(4) + "\" />";
        doc += "<pressure unit=\"hPa\" value=\"" + f.at(5) + "\" /></time>\n";
    }
    doc += "</tabular></forecast>\n</weatherdata>\n";
    return doc;
}
