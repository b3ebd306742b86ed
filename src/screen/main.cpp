// The entry function: runs the platform's application main loop, which loads the main
// interface file (delegate, window, root view controller) and calls the launch handler.
#include "platform/Application.h"
#include "screen/Settings.h"

int main(int argc, char** argv) {
    registerTovoClasses();
    settings::registerBuildSettings();
    return platform::UIApplicationMain(argc, argv, nullptr, nullptr);
}
