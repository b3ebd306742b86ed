// A process that saves the recent places without end, as the application does on each change,
// and prints the number of each save once it has returned. Its first line is the file's path.
// Run with $XDG_CONFIG_HOME set to the folder to save in.
#include <cstdio>

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "savestream/SaveStream.h"
#include "screen/tovoAppDelegate.h"

int main() {
    platform::LogCapture quiet(true);
    std::printf("%s\n", platform::UserDefaults::standardDefaultsPath().c_str());
    std::fflush(stdout);
    tovoAppDelegate delegate;
    for (long i = 1;; ++i) {
        delegate.recentArray = streamList(i);
        delegate.saveRecent();
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
}
