/*
 * Keeps a map from names to Class records and answers lookup, creation and kind checks from it.
 * The single registry is built on the first call of shared(), and its constructor enters the
 * platform's own class before any lookup can run.
 */
#include "platform/ClassRegistry.h"

#include "platform/SearchBar.h"

namespace platform {

ClassRegistry::ClassRegistry() {
    // The platform's classes that applications look up by name.
    registerClass<SearchBarBackground>("UISearchBarBackground");
}

ClassRegistry& ClassRegistry::shared() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::add(Class cls) {
    // Copied out because cls is moved from below while the name is still needed as the key.
    const std::string name = cls.name();
    if (auto it = classes_.find(name); it != classes_.end()) {
        // Assigns into the existing node, so pointers handed out by classNamed stay valid and then
        // describe the new class.
        it->second = std::move(cls);
    } else {
        classes_.emplace(name, std::move(cls));
    }
}

const Class* ClassRegistry::classNamed(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

std::shared_ptr<Object> ClassRegistry::make(const std::string& name) const {
    const Class* cls = classNamed(name);
    // Null covers both an unknown name and a class registered without a factory.
    return cls != nullptr ? cls->make() : nullptr;
}

const Class* NSClassFromString(const std::string& name) {
    return ClassRegistry::shared().classNamed(name);
}

bool Object::isKindOfClass(const Class* cls) const {
    return cls != nullptr && cls->isInstance(*this);
}

}  // namespace platform
