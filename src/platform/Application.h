// The application object: the shared instance with its delegate, the settings the build
// compiled in (overridable by tests), opening addresses in the browser, and the main entry.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ClassRegistry.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "platform/URL.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

namespace platform {

class Application;

// What the application object tells its delegate.
class ApplicationDelegate : public Object {
  public:
    virtual bool applicationDidFinishLaunchingWithOptions(Application& app) = 0;
    virtual void applicationWillResignActive(Application& /*app*/) {}
    virtual void applicationDidBecomeActive(Application& /*app*/) {}
    virtual void applicationDidReceiveMemoryWarning(Application& /*app*/) {}
    virtual void applicationWillTerminate(Application& /*app*/) {}

    // Outlets the main interface file connects.
    virtual void setWindow(std::shared_ptr<Window> window) = 0;
    virtual void setViewController(std::shared_ptr<ViewController> controller) = 0;
};

class Application : public Object {
  public:
    static Application& sharedApplication();

    ApplicationDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Settings of the build by name, registered by the application at start; tests set
    // their own values with setSetting before the launch.
    void registerDefaultSetting(const std::string& key, const std::string& value);
    void setSetting(const std::string& key, const std::string& value);
    std::string setting(const std::string& key) const;
    // Command-line arguments as "-name value" pairs, the platform's argument domain: each
    // pair that names a registered setting overrides it for this run; anything else is left
    // to others. UIApplicationMain reads the process's arguments so.
    void setSettingsFromArguments(const std::vector<std::string>& arguments);

    // Asks the desktop to open the address in the system browser (no shell is involved) and
    // answers whether it could. A null URL (a text that is no address) opens nothing.
    bool openURL(const std::optional<URL>& url);
    // Replaces the desktop: the handler receives each address and answers for it, so that
    // tests never start a browser. Null restores the desktop.
    void setOpenURLHandler(std::function<bool(const URL&)> handler) {
        openURLHandler_ = std::move(handler);
    }

    // Ends the process with the status, after telling the delegate.
    [[noreturn]] void terminate(int status);
    // Replaces the process exit (tests check the status instead).
    void setExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }

  private:
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, std::string> settings_;
    std::function<bool(const URL&)> openURLHandler_;
    std::function<void(int)> exitHandler_;
};

// The main interface file, "MainInterface.json" in the resource folder: the delegate's
// class, the window's frame and the root view controller's class.
struct MainInterface {
    std::string delegateClass;
    std::string viewControllerClass;
    Rect windowFrame = RectMake(0, 0, 1024, 768);
};
std::optional<MainInterface> loadMainInterface(const std::string& path);

// Runs the application: makes the application object, loads the main interface file,
// connects the window and root view controller to the delegate, calls the launch callback,
// shows the window on the screen (or headless where there is none) and runs the main loop
// until the application ends. Null class names take the platform's own application class
// and the delegate from the main interface file.
int UIApplicationMain(int argc, char** argv, const char* principalClassName,
                      const char* delegateClassName);

}  // namespace platform
