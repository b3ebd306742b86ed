// The keyed archiver: a list of records as a keyed archive, the binary property list that the
// tablet platform's archiver writes ($archiver, $version, $top, $objects with class entries).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Coding.h"
#include "platform/Object.h"
#include "platform/Text.h"

namespace platform {

class KeyedArchiver {
  public:
    // The archive of the list as the root object: an array of the elements, by their classes.
    // A null element is left out (an array of the archive cannot hold one).
    static std::string archivedDataWithRootObject(const std::vector<const Coding*>& root);
    template <class T>
    static std::string archivedDataWithRootObject(const std::vector<std::shared_ptr<T>>& root) {
        std::vector<const Coding*> elements;
        elements.reserve(root.size());
        for (const auto& e : root) elements.push_back(e.get());
        return archivedDataWithRootObject(elements);
    }

    // Inside encodeWithCoder: the text under the key; null is written as the null value.
    void encodeObjectForKey(const Text& text, std::string_view key);

    KeyedArchiver(const KeyedArchiver&) = delete;
    KeyedArchiver& operator=(const KeyedArchiver&) = delete;

  private:
    struct Impl;
    explicit KeyedArchiver(Impl& impl) : impl_(impl) {}
    Impl& impl_;
};

}  // namespace platform
