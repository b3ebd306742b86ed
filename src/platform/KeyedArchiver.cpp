/*
 * Writes a list of records as a flat table of objects that refer to each other by index, then
 * wraps the table in the archive's header and turns it into a binary property list. Slot 0 holds
 * "$null" and slot 1 the root array; each record follows, with the texts and class entries it is
 * first to use. While an element encodes itself, Impl::record points at its dictionary, and
 * encodeObjectForKey writes there. Two records of one class with the same single text take slots 2
 * and 5, and share the text in 3 and the class in 4.
 */
#include "platform/KeyedArchiver.h"

#include <initializer_list>
#include <map>

#include "platform/plist/PropertyList.h"

namespace platform {

using detail::PlistPtr;

namespace {
constexpr uint64_t kNullUID = 0;
}

// The object table as it grows: an object's place in $objects is its UID. Equal texts and
// each class entry are written once and referred to from every use.
struct KeyedArchiver::Impl {
    plist_t objects = plist_new_array();
    std::map<std::string, uint64_t, std::less<>> texts;
    std::map<std::string, uint64_t, std::less<>> classes;
    plist_t record = nullptr;

    // The table takes over the node, but the caller's pointer stays good for filling it in later.
    uint64_t append(plist_t node) {
        plist_array_append_item(objects, node);
        return plist_array_get_size(objects) - 1;
    }

    uint64_t text(const std::string& t) {
        if (auto it = texts.find(t); it != texts.end()) return it->second;
        const uint64_t uid = append(plist_new_string(t.c_str()));
        texts.emplace(t, uid);
        return uid;
    }

    // Entries are found by name alone, so the chain counts only at the first use of a name. It
    // runs from the class itself up to its root class.
    uint64_t classEntry(const std::string& name, std::initializer_list<const char*> chain) {
        if (auto it = classes.find(name); it != classes.end()) return it->second;
        plist_t entry = plist_new_dict();
        plist_t names = plist_new_array();
        for (const char* c : chain) plist_array_append_item(names, plist_new_string(c));
        plist_dict_set_item(entry, "$classes", names);
        plist_dict_set_item(entry, "$classname", plist_new_string(name.c_str()));
        const uint64_t uid = append(entry);
        classes.emplace(name, uid);
        return uid;
    }
};

std::string KeyedArchiver::archivedDataWithRootObject(const std::vector<const Coding*>& root) {
    Impl impl;
    PlistPtr top(plist_new_dict());
    impl.append(plist_new_string("$null"));

    plist_t array = plist_new_dict();
    // The array joins the table while still empty, which fixes its UID before any element is
    // added.
    const uint64_t arrayUID = impl.append(array);
    plist_t elements = plist_new_array();
    KeyedArchiver coder(impl);
    for (const Coding* element : root) {
        // A list of the platform holds no null element; an archive of one could not be read.
        if (element == nullptr) continue;
        plist_t record = plist_new_dict();
        const uint64_t uid = impl.append(record);
        plist_array_append_item(elements, plist_new_uid(uid));
        // Must be set before encodeWithCoder, or the fields would land in the previous element's
        // record, or nowhere for the first.
        impl.record = record;
        element->encodeWithCoder(coder);
        const std::string name = element->classNameForArchiver();
        plist_dict_set_item(record, "$class",
                            plist_new_uid(impl.classEntry(name, {name.c_str(), "NSObject"})));
    }
    impl.record = nullptr;
    plist_dict_set_item(array, "NS.objects", elements);
    plist_dict_set_item(array, "$class",
                        plist_new_uid(impl.classEntry("NSMutableArray",
                                                      {"NSMutableArray", "NSArray", "NSObject"})));

    // KeyedUnarchiver::rootList demands this version and archiver name, so a change here must be
    // made there too.
    plist_dict_set_item(top.get(), "$version", plist_new_uint(100000));
    plist_dict_set_item(top.get(), "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_t topEntry = plist_new_dict();
    plist_dict_set_item(topEntry, "root", plist_new_uid(arrayUID));
    plist_dict_set_item(top.get(), "$top", topEntry);
    // From here on the table belongs to the top dictionary, along with everything in it.
    plist_dict_set_item(top.get(), "$objects", impl.objects);
    return detail::binaryPropertyList(top.get());
}

void KeyedArchiver::encodeObjectForKey(const Text& text, std::string_view key) {
    if (impl_.record == nullptr) return;
    // A null text refers to slot 0, which the unarchiver's text() reads back as null.
    const uint64_t uid = text ? impl_.text(*text) : kNullUID;
    plist_dict_set_item(impl_.record, std::string(key).c_str(), plist_new_uid(uid));
}

}  // namespace platform
