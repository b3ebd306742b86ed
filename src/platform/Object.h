// The root of the platform's reference-counted objects: records, readers and delegates that
// lists hold by shared pointer and that are told apart by their dynamic type.
#pragma once

#include <memory>
#include <vector>

namespace platform {

class Class;

class Object : public std::enable_shared_from_this<Object> {
  public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    // Whether this object is an instance of the class or of a subclass of it (false for a
    // null class).
    bool isKindOfClass(const Class* cls) const;
};

using ObjectPtr = std::shared_ptr<Object>;
using ObjectList = std::vector<ObjectPtr>;

// The element as a T, or null when it is another kind (or null).
template <class T>
std::shared_ptr<T> objectAs(const ObjectPtr& o) {
    return std::dynamic_pointer_cast<T>(o);
}

}  // namespace platform
