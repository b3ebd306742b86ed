/*
 * Loads a dictionary from a property-list file on first use, serves lookups from memory and
 * rewrites the file after each change. Both the getter and the setter call load() first, which
 * reads the file once at most, so from then on the dictionary in memory is what a save writes. A
 * file that exists but cannot be read only marks a name in the shared Impl; the next save() uses
 * that mark to keep the old file before replacing it. The free functions above the class work out
 * paths and do the raw file work, handing errno values back for the log.
 */
#include "platform/UserDefaults.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/Log.h"
#include "platform/plist/PropertyList.h"

namespace platform {

using detail::PlistPtr;

namespace {

std::shared_ptr<UserDefaults>& standardInstance() {
    static std::shared_ptr<UserDefaults> instance;
    return instance;
}

// The name becomes both a folder and a file name, so the last check refuses anything that would be
// empty, a relative step or more than one path component. Without a Qt application name the
// executable's own is used: /usr/bin/tool gives "tool".
std::string applicationName() {
    std::string name = QCoreApplication::applicationName().toStdString();
    if (name.empty()) {
        char buf[4096] = {0};
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
        name = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "app";
        name = name.substr(name.find_last_of('/') + 1);
    }
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        name = "app";
    return name;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr)
        return pw->pw_dir;
    return ".";
}

// "/a/b.plist" gives "/a", "/b.plist" gives "/" and "b.plist" gives ".", so the result can be
// opened as a folder in each case.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string errorText(int err) {
    return std::strerror(err);
}

// Makes the folder and any missing parents, private to the user.
bool makeFolders(const std::string& folder, int* err) {
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash: "/a/b" tries "/a", then the whole
        // "/a/b" once find returns npos, which also ends the loop.
        pos = folder.find('/', pos + 1);
        partial = folder.substr(0, pos);
        if (partial.empty() || mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        *err = errno;
        return false;
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so the end result is
    // checked to be a folder.
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *err = ENOTDIR;
        return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, so the loop goes on from done; a result of 0
        // counts as failure, or the loop might never end.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string timeStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    return stamp;
}

}  // namespace

struct UserDefaults::Impl {
    bool loaded = false;
    PlistPtr values{plist_new_dict()};
    // Where a file that could not be read goes before the first save replaces it.
    std::string keepAsidePath;
};

std::string UserDefaults::standardDefaultsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string config =
        xdg != nullptr && xdg[0] == '/' ? std::string(xdg) : homeFolder() + "/.config";
    const std::string name = applicationName();
    return config + "/" + name + "/" + name + ".plist";
}

std::shared_ptr<UserDefaults> UserDefaults::standardUserDefaults() {
    auto& instance = standardInstance();
    if (!instance) instance = std::make_shared<UserDefaults>(standardDefaultsPath());
    return instance;
}

void UserDefaults::resetStandardUserDefaults() {
    standardInstance().reset();
}

UserDefaults::UserDefaults(std::string filePath)
    : path_(std::move(filePath)), impl_(std::make_unique<Impl>()) {}

UserDefaults::~UserDefaults() = default;

void UserDefaults::load() {
    if (impl_->loaded) return;
    // Set before the attempt, so a failed read is not repeated and logged again on each access.
    impl_->loaded = true;
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // No file yet is the normal first run: the dictionary stays empty and there is nothing to keep
    // aside.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return;
    std::string why;
    std::string bytes;
    if (fd < 0) {
        why = errorText(errno);
    } else {
        char buf[65536];
        for (;;) {
            const ssize_t n = read(fd, buf, sizeof(buf));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = errorText(errno);
            if (n <= 0) break;
            bytes.append(buf, static_cast<size_t>(n));
        }
        close(fd);
    }
    if (why.empty()) {
        PlistPtr root = detail::readPropertyList(bytes, &why);
        if (root && plist_get_node_type(root.get()) == PLIST_DICT) {
            impl_->values = std::move(root);
            return;
        }
        if (root) why = "not a dictionary";
    }
    // Only the name is chosen here. A run that reads but never stores leaves the unreadable file
    // where it is.
    impl_->keepAsidePath = path_ + ".corrupt-" + timeStamp();
    NSLog(
        "Could not read the user defaults in %@ (%@): going on without them; the file is kept "
        "as %@ when they are next saved",
        {path_, why, impl_->keepAsidePath});
}

ObjectPtr UserDefaults::objectForKey(std::string_view key) {
    load();
    plist_t node = plist_dict_get_item(impl_->values.get(), std::string(key).c_str());
    if (node == nullptr) return nullptr;
    if (plist_get_node_type(node) != PLIST_DATA) return std::make_shared<Object>();
    uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(node, &length);
    // The node and its bytes still belong to the dictionary, so they are copied; the explicit
    // length keeps zero bytes inside the data.
    return std::make_shared<Data>(std::string(bytes != nullptr ? bytes : "", length));
}

void UserDefaults::setObjectForKey(const DataPtr& value, std::string_view key) {
    // Must come before the change: save() writes the whole dictionary, and without the stored
    // values it would drop every other key.
    load();
    const std::string k(key);
    if (value) {
        const std::string& b = value->bytes();
        // The dictionary takes ownership of the new node, so it is not freed here. An empty Data
        // is stored as an empty value; only null removes the key.
        plist_dict_set_item(impl_->values.get(), k.c_str(), plist_new_data(b.data(), b.size()));
    } else {
        plist_dict_remove_item(impl_->values.get(), k.c_str());
    }
    save();
}

void UserDefaults::save() {
    const std::string folder = folderOf(path_);
    auto failed = [&](int err) {
        NSLog("Could not save the user defaults to %@: %@", {path_, errorText(err)});
    };
    int err = 0;
    if (!makeFolders(folder, &err)) return failed(err);

    const std::string bytes = detail::binaryPropertyList(impl_->values.get());
    const std::string base = path_.substr(path_.find_last_of('/') + 1);
    std::string temp = folder + "/." + base + ".XXXXXX";
    // mkostemp fills in the X's inside temp itself, so temp then names the real file. It lies in
    // the target's folder because rename cannot cross file systems.
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failed(errno);
    // The contents must be on the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    const bool written = writeAll(fd, bytes) && fsync(fd) == 0;
    err = errno;
    if (close(fd) != 0 && written) err = errno;
    if (!written) {
        unlink(temp.c_str());
        return failed(err);
    }

    if (!impl_->keepAsidePath.empty()) {
        // A hard link keeps the unreadable file under its new name while the rename below
        // replaces the old name in one step; renaming it away first would leave a moment
        // with no file at all.
        std::string aside = impl_->keepAsidePath;
        // If the chosen name is taken, "-1", "-2" and so on are appended to the original name
        // until a free one is found.
        for (int n = 1; link(path_.c_str(), aside.c_str()) != 0; ++n) {
            if (errno == EEXIST) {
                aside = impl_->keepAsidePath + "-" + std::to_string(n);
                continue;
            }
            if (errno == ENOENT) break;  // gone meanwhile: nothing left to keep
            // No hard links here: move it (a crash in the next instant leaves no file).
            if (rename(path_.c_str(), aside.c_str()) == 0) break;
            err = errno;
            unlink(temp.c_str());
            return failed(err);
        }
        // Cleared only once the old file is dealt with: a save that fails earlier tries again next
        // time, and later saves do not set a good file aside.
        impl_->keepAsidePath.clear();
    }

    if (rename(temp.c_str(), path_.c_str()) != 0) {
        err = errno;
        unlink(temp.c_str());
        return failed(err);
    }
    // The rename itself reaches the disk with the folder's own entry.
    if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

}  // namespace platform
