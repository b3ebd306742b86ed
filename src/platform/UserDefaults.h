// The user defaults: the application's stored values by key, kept in one property-list file in
// the user's configuration folder, read at first use and written whole, atomically, on every set.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Data.h"
#include "platform/Object.h"

namespace platform {

class UserDefaults : public Object {
  public:
    // The running application's defaults, in <config>/<name>/<name>.plist: <config> is
    // $XDG_CONFIG_HOME when that is an absolute path, else ~/.config; <name> the application's.
    static std::shared_ptr<UserDefaults> standardUserDefaults();
    // Forgets the standard defaults: the next call finds its file again from the environment.
    static void resetStandardUserDefaults();
    // The file the standard defaults use, for the environment as it is now.
    static std::string standardDefaultsPath();

    explicit UserDefaults(std::string filePath);
    ~UserDefaults() override;
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::string& filePath() const { return path_; }

    // The value under the key: a Data for a data value, a plain Object for a value of another
    // kind (kept, not understood), null when nothing is stored there.
    ObjectPtr objectForKey(std::string_view key);

    // Stores the data under the key (null removes the key) and writes the whole file at once:
    // a temporary file in the same folder, flushed to the disk, renamed over the old one, so
    // that a crash at any moment leaves the old file or the new one. A file that could not be
    // read at first use is kept beside it first. A failure is logged; the value stays set in
    // memory for this run.
    void setObjectForKey(const DataPtr& value, std::string_view key);

  private:
    struct Impl;
    void load();
    void save();

    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
