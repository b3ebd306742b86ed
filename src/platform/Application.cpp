/*
 * Starts the program and keeps its one application object. UIApplicationMain sets up Qt, applies
 * command-line settings, finds the resource folder, reads the main interface file and builds the
 * delegate, root controller and window it names; then it launches the delegate and runs the main
 * loop. Settings live in two maps, registered defaults and overrides, and a lookup tries the
 * overrides first. Defaults have to be registered before UIApplicationMain runs, because arguments
 * are matched against them.
 */
#include "platform/Application.h"

#include <unistd.h>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/RunLoop.h"
#include "platform/WindowHost.h"

namespace platform {

Application& Application::sharedApplication() {
    // Made on first use and kept until the process exits, so references to it, such as those
    // captured by the callbacks below, stay valid throughout the main loop.
    static auto app = std::make_shared<Application>();
    return *app;
}

void Application::registerDefaultSetting(const std::string& key, const std::string& value) {
    defaults_[key] = value;
}
void Application::setSetting(const std::string& key, const std::string& value) {
    settings_[key] = value;
}

// An override wins even when its text is empty. An unknown key also gives an empty text, so the
// caller can't tell the two apart.
std::string Application::setting(const std::string& key) const {
    if (auto it = settings_.find(key); it != settings_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return {};
}

void Application::setSettingsFromArguments(const std::vector<std::string>& arguments) {
    // Stopping one short of the end means a last name without a value is ignored. With a and b
    // registered, "-a 1 -b" sets a to 1 and leaves b alone.
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name.size() < 2 || name[0] != '-' || defaults_.count(name.substr(1)) == 0) continue;
        settings_[name.substr(1)] = arguments[i + 1];
        // Steps over the value, so that it isn't read as a name itself, even if it starts with a
        // dash. If a name is given twice, the later pair wins.
        ++i;
    }
}

bool Application::openURL(const std::optional<URL>& url) {
    if (!url) return false;
    // The handler comes before the check for a Qt application, so it works without one.
    if (openURLHandler_) return openURLHandler_(*url);
    if (QGuiApplication::instance() == nullptr) return false;
    // Qt starts the desktop's opener with the address as one argument, never through a shell.
    return QDesktopServices::openUrl(
        QUrl::fromEncoded(QByteArray::fromStdString(url->absoluteString()), QUrl::StrictMode));
}

void Application::terminate(int status) {
    // _exit flushes no stdio buffers and runs no static destructors, so pending output has to be
    // written out here.
    std::fflush(stdout);
    std::fflush(stderr);
    if (exitHandler_) exitHandler_(status);
    _exit(status);
}

// Answers null when the file can't be read, isn't a JSON object or lacks either class name. The
// frame is optional.
std::optional<MainInterface> loadMainInterface(const std::string& path) {
    auto bytes = dataWithContentsOfFile(path);
    if (!bytes) return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(*bytes), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    MainInterface mi;
    mi.delegateClass = o.value("delegate").toString().toStdString();
    mi.viewControllerClass = o.value("rootViewController").toString().toStdString();
    const QJsonArray f = o.value("window").toObject().value("frame").toArray();
    // Without exactly four entries, the default frame of 1024 by 768 stays.
    if (f.size() == 4)
        mi.windowFrame =
            RectMake(f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble());
    if (mi.delegateClass.empty() || mi.viewControllerClass.empty()) return std::nullopt;
    return mi;
}

namespace {
// The resource folder: beside the executable in a build tree, or the installed share folder.
std::string findResourceFolder(const char* argv0) {
    const QString exe = QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
    // The command name may be bare, found through the search path, and would then resolve against
    // the current folder. The /proc link leads to the real executable, so its folder is tried
    // first.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QStringList bases{QFileInfo(self).absolutePath(), exe};
    for (const QString& base : bases) {
        for (const QString& rel :
             {QStringLiteral("resources"), QStringLiteral("../share/tovo/resources")}) {
            const QString candidate = QDir(base).filePath(rel);
            // A folder counts only if it holds the main interface file, so an unrelated folder
            // called "resources" is passed over.
            if (QFileInfo(QDir(candidate).filePath("MainInterface.json")).exists()) {
                return QDir(candidate).canonicalPath().toStdString();
            }
        }
    }
    return {};
}
}  // namespace

int UIApplicationMain(int argc, char** argv, const char* principalClassName,
                      const char* delegateClassName) {
    (void)principalClassName;
    // Has to come before the settings are read: Qt removes the options it knows from argv and
    // lowers argc.
    QGuiApplication qapp(argc, argv);
    // What Qt took for itself is gone from the arguments by now.
    Application::sharedApplication().setSettingsFromArguments(
        std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    // The application's own version identifies it to the services it asks.
    const std::string version = Application::sharedApplication().setting("applicationVersion");
    if (!version.empty()) QCoreApplication::setApplicationVersion(QString::fromStdString(version));
    Bundle& bundle = Bundle::mainBundle();
    // A resource path set before the launch is kept.
    if (bundle.resourcePath().empty()) bundle.setResourcePath(findResourceFolder(argv[0]));
    Application& app = Application::sharedApplication();

    // A class name passed by the caller beats the one in the file, but the file is still required
    // for the window frame and the controller class.
    std::string delegateClass = delegateClassName != nullptr ? delegateClassName : "";
    auto mainInterfacePath = bundle.pathForResource("MainInterface", "json");
    auto mi = mainInterfacePath ? loadMainInterface(*mainInterfacePath) : std::nullopt;
    if (!mi) {
        std::fprintf(
            stderr,
            "The main interface file (MainInterface.json) is missing or unreadable in '%s'.\n",
            bundle.resourcePath().c_str());
        return 1;
    }
    if (delegateClass.empty()) delegateClass = mi->delegateClass;
    // The cast gives null for an object of the wrong type, so the check below also catches a class
    // that exists but isn't a delegate; the controller is handled the same way.
    auto delegate =
        std::dynamic_pointer_cast<ApplicationDelegate>(ClassRegistry::shared().make(delegateClass));
    auto controller = std::dynamic_pointer_cast<ViewController>(
        ClassRegistry::shared().make(mi->viewControllerClass));
    if (!delegate || !controller) {
        std::fprintf(stderr, "The main interface file names classes this program does not have.\n");
        return 1;
    }
    auto window = Window::make(mi->windowFrame);
    // The delegate gets its window and controller before the launch callback, which can then use
    // both.
    app.setDelegate(delegate);
    delegate->setWindow(window);
    delegate->setViewController(controller);

    delegate->applicationDidFinishLaunchingWithOptions(app);
    // Called directly because the state signal is connected only afterwards. Qt may report the
    // active state again later, so the delegate has to accept repeated calls.
    delegate->applicationDidBecomeActive(app);
    // The window system's focus changes are the application's becoming and ceasing to be active.
    QObject::connect(&qapp, &QGuiApplication::applicationStateChanged,
                     [&app](Qt::ApplicationState state) {
                         ApplicationDelegate* d = app.delegate();
                         if (d == nullptr) return;
                         if (state == Qt::ApplicationActive) {
                             d->applicationDidBecomeActive(app);
                         } else if (state == Qt::ApplicationInactive) {
                             d->applicationWillResignActive(app);
                         }
                     });

    // Closing tells the delegate first, while the loop is still running, and then asks the loop to
    // quit with status 0.
    auto host = WindowHost::show(window, [&app] {
        if (auto* d = app.delegate()) d->applicationWillTerminate(app);
        RunLoop::main().quit(0);
    });
    return RunLoop::main().exec();
}

}  // namespace platform
