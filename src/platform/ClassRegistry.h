// Classes known by name at run time: the main interface file's classes are made by name, and
// a view's kind is asked of a class looked up by its name (the platform's own ones included).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/Object.h"

namespace platform {

// One class: its name, whether an object is of it (or of a subclass), and how to make one.
class Class {
  public:
    using Factory = std::function<std::shared_ptr<Object>()>;
    using InstanceTest = std::function<bool(const Object&)>;

    Class(std::string name, InstanceTest isInstance, Factory factory)
        : name_(std::move(name)),
          isInstance_(std::move(isInstance)),
          factory_(std::move(factory)) {}

    const std::string& name() const { return name_; }
    bool isInstance(const Object& object) const { return isInstance_(object); }
    // A new object of the class; null when it cannot be made without arguments.
    std::shared_ptr<Object> make() const { return factory_ ? factory_() : nullptr; }

  private:
    std::string name_;
    InstanceTest isInstance_;
    Factory factory_;
};

class ClassRegistry {
  public:
    // Knows the platform's own classes from the start.
    static ClassRegistry& shared();

    // Registers T under `name`; a later registration of the name replaces it.
    template <class T>
    void registerClass(const std::string& name) {
        static_assert(std::is_base_of_v<Object, T>);
        Class::Factory factory;
        if constexpr (std::is_default_constructible_v<T>) {
            factory = [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
        }
        add(Class(
            name, [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; },
            std::move(factory)));
    }

    // The class registered under `name`, or null. The pointer stays valid for the process.
    const Class* classNamed(const std::string& name) const;
    // A new object of the class registered under `name`, or null.
    std::shared_ptr<Object> make(const std::string& name) const;

  private:
    ClassRegistry();
    void add(Class cls);
    std::map<std::string, Class> classes_;
};

// The class registered under `name`, or null where the platform has none of that name.
const Class* NSClassFromString(const std::string& name);

}  // namespace platform
