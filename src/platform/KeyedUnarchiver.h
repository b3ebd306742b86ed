// The keyed unarchiver: the list of records in a keyed archive, made again through the classes
// registered by name; anything that is not such an archive gives nothing, never a crash.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/Text.h"

namespace platform {

class KeyedUnarchiver {
  public:
    // A class's initWithCoder: makes a new object from the coder's fields.
    using Decoder = std::function<ObjectPtr(KeyedUnarchiver&)>;

    // Objects of the archive's class `className` are made by `decode`.
    static void setClass(const std::string& className, Decoder decode);
    // T names itself with T::className and decodes with T::initWithCoder.
    template <class T>
    static void setClass() {
        setClass(T::className, [](KeyedUnarchiver& coder) { return T::initWithCoder(coder); });
    }

    // Why an archive gave nothing.
    enum class Error {
        None,
        NotAPropertyList,  // nor one the reader would take: too deep, cyclic, too far shared
        NotAKeyedArchive,  // no $archiver, $version, $top or $objects of the keyed form
        UIDOutOfRange,     // a reference past the end of $objects
        ReferenceCycle,    // an object that contains itself
        UnknownClass,      // a class name with no registered class, or no class entry
        WrongType,         // something else than expected where it stands
    };

    // The archive's root list, its elements made by their registered classes; absent (with
    // the reason) when the data is not a keyed archive whose root is an array of such records.
    static std::optional<ObjectList> unarchiveObjectWithData(std::string_view data,
                                                             Error* error = nullptr);

    // Inside a decoder: the text under the key, null for the null value or an absent key.
    // Anything else under the key makes the whole archive give nothing.
    Text decodeObjectForKey(std::string_view key);

    KeyedUnarchiver(const KeyedUnarchiver&) = delete;
    KeyedUnarchiver& operator=(const KeyedUnarchiver&) = delete;

  private:
    struct Impl;
    explicit KeyedUnarchiver(Impl& impl) : impl_(impl) {}
    Impl& impl_;
};

}  // namespace platform
