/*
 * Reads a keyed archive back into objects. The bytes become a property list, rootList checks the
 * header and finds the root array, and object() makes each element with the decoder registered for
 * its class name. That decoder calls back into decodeObjectForKey, which reads from the record
 * object() has just made current. All steps of one reading share an Impl, whose first error sticks
 * and empties the whole result. Classes must be registered with setClass before an archive that
 * uses them is read.
 */
#include "platform/KeyedUnarchiver.h"

#include <map>
#include <vector>

#include "platform/plist/PropertyList.h"

namespace platform {

using detail::plistString;
using Error = KeyedUnarchiver::Error;

namespace {

// A static inside the function exists from the first call on, so setClass also works from the
// static initialisers of other files.
std::map<std::string, KeyedUnarchiver::Decoder, std::less<>>& registry() {
    static std::map<std::string, KeyedUnarchiver::Decoder, std::less<>> classes;
    return classes;
}

bool isType(plist_t node, plist_type type) {
    return node != nullptr && plist_get_node_type(node) == type;
}

// A reference: a UID, or in the XML form a dictionary of the one key "CF$UID".
bool referenceValue(plist_t node, uint64_t* uid) {
    // The two forms carry the same number: a UID node of 5 and {"CF$UID": 5} both mean slot 5. The
    // number is written only when the function returns true.
    if (isType(node, PLIST_UID)) {
        plist_get_uid_val(node, uid);
        return true;
    }
    if (!isType(node, PLIST_DICT) || plist_dict_get_size(node) != 1) return false;
    plist_t value = plist_dict_get_item(node, "CF$UID");
    if (!isType(value, PLIST_UINT)) return false;
    plist_get_uint_val(value, uid);
    return true;
}

}  // namespace

// One reading: the object table, what has been made of each entry, and the record whose
// fields a decoder is reading.
struct KeyedUnarchiver::Impl {
    plist_t objects = nullptr;
    uint32_t count = 0;
    // An entry goes from Unseen to Open while it is being read, and to Made once its object is
    // stored in made at the same index.
    enum : uint8_t { Unseen, Open, Made };
    std::vector<uint8_t> state;
    std::vector<ObjectPtr> made;
    plist_t record = nullptr;
    Error error = Error::None;

    std::nullptr_t fail(Error e) {
        // Keeps the first error, since later ones are often just its consequences. The null
        // pointer returned lets callers fail and return in one statement.
        if (error == Error::None) error = e;
        return nullptr;
    }

    // The entry a reference node points at; null (and a failure) for anything else.
    plist_t entry(plist_t ref, uint64_t* uidOut = nullptr) {
        uint64_t uid = 0;
        // A missing key arrives here as a null node and counts as WrongType.
        if (!referenceValue(ref, &uid)) return fail(Error::WrongType);
        // With 3 entries, UIDs 0 to 2 pass and 3 is refused. The test also keeps the UID within 32
        // bits for the cast, and within state and made, which have the same length.
        if (uid >= count) return fail(Error::UIDOutOfRange);
        if (uidOut) *uidOut = uid;
        return plist_array_get_item(objects, static_cast<uint32_t>(uid));
    }

    // The class name of an archived object (a dictionary with a $class reference).
    std::optional<std::string> className(plist_t object) {
        plist_t entryNode = entry(plist_dict_get_item(object, "$class"));
        if (entryNode == nullptr) return std::nullopt;
        auto name = plistString(
            isType(entryNode, PLIST_DICT) ? plist_dict_get_item(entryNode, "$classname") : nullptr);
        if (!name) {
            fail(Error::UnknownClass);
            return std::nullopt;
        }
        return std::string(*name);
    }

    // A text field: a string entry, or a string object of the keyed form ("NS.string").
    Text text(plist_t ref) {
        uint64_t uid = 0;
        plist_t node = entry(ref, &uid);
        // Two cases end alike here: a bad reference, whose error entry() has already recorded, and
        // UID 0, the null value, which is no error.
        if (node == nullptr || uid == 0) return std::nullopt;
        if (auto s = plistString(node)) return std::string(*s);
        if (isType(node, PLIST_DICT)) {
            auto name = className(node);
            auto s = plistString(plist_dict_get_item(node, "NS.string"));
            if (name && s && (*name == "NSString" || *name == "NSMutableString"))
                return std::string(*s);
        }
        // Changes nothing if className() has already recorded a more exact error.
        fail(Error::WrongType);
        return std::nullopt;
    }

    // The object that a reference names, made once by its registered class.
    ObjectPtr object(plist_t ref, KeyedUnarchiver& coder) {
        uint64_t uid = 0;
        plist_t node = entry(ref, &uid);
        if (node == nullptr) return nullptr;
        if (uid == 0) return fail(Error::WrongType);  // an array cannot hold the null value
        if (state[uid] == Open) return fail(Error::ReferenceCycle);
        // Two references to one UID give the same object, not two equal ones.
        if (state[uid] == Made) return made[uid];
        if (!isType(node, PLIST_DICT)) return fail(Error::WrongType);
        auto name = className(node);
        if (!name) return nullptr;
        auto it = registry().find(*name);
        if (it == registry().end()) return fail(Error::UnknownClass);
        state[uid] = Open;
        // The current record is saved and put back around the decoder, so that a reading already
        // under way would go on with its own fields.
        plist_t outer = record;
        record = node;
        ObjectPtr o = it->second(coder);
        record = outer;
        // A decoder may return an object although one of its texts failed to read; the error
        // decides, and the object is dropped.
        if (error != Error::None) return nullptr;
        // A decoder that returns null without an error has refused its record, and this gives the
        // refusal a reason.
        if (!o) return fail(Error::WrongType);
        state[uid] = Made;
        made[uid] = o;
        return o;
    }

    std::optional<ObjectList> rootList(plist_t top, KeyedUnarchiver& coder) {
        auto bad = [this](Error e) {
            fail(e);
            return std::optional<ObjectList>();
        };
        if (!isType(top, PLIST_DICT)) return bad(Error::NotAKeyedArchive);
        auto archiver = plistString(plist_dict_get_item(top, "$archiver"));
        plist_t version = plist_dict_get_item(top, "$version");
        plist_t topEntry = plist_dict_get_item(top, "$top");
        objects = plist_dict_get_item(top, "$objects");
        if (!archiver || *archiver != "NSKeyedArchiver" || !isType(version, PLIST_UINT) ||
            plist_uint_val_compare(version, 100000) != 0 || !isType(topEntry, PLIST_DICT) ||
            !isType(objects, PLIST_ARRAY) ||
            plistString(plist_array_get_item(objects, 0)) != std::string_view("$null"))
            return bad(Error::NotAKeyedArchive);
        // Must come before the first call of entry(), which would refuse every UID while the count
        // is still 0.
        count = plist_array_get_size(objects);
        state.assign(count, Unseen);
        made.assign(count, nullptr);

        uint64_t uid = 0;
        plist_t array = entry(plist_dict_get_item(topEntry, "root"), &uid);
        if (array == nullptr) return std::nullopt;
        if (uid == 0 || !isType(array, PLIST_DICT)) return bad(Error::WrongType);
        auto name = className(array);
        if (!name) return std::nullopt;
        if (*name != "NSArray" && *name != "NSMutableArray") return bad(Error::WrongType);
        plist_t elements = plist_dict_get_item(array, "NS.objects");
        if (!isType(elements, PLIST_ARRAY)) return bad(Error::WrongType);
        // Marks the root as being read, so an array that lists itself gives ReferenceCycle. With
        // the root in slot 1, an element with UID 1 ends that way.
        state[uid] = Open;
        ObjectList list;
        const uint32_t n = plist_array_get_size(elements);
        list.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            ObjectPtr o = object(plist_array_get_item(elements, i), coder);
            // One unreadable element ends the reading. An archive of an empty array, by contrast,
            // gives an empty list that is present.
            if (!o) return std::nullopt;
            list.push_back(std::move(o));
        }
        return list;
    }
};

void KeyedUnarchiver::setClass(const std::string& className, Decoder decode) {
    // A second registration under the same name replaces the first.
    registry()[className] = std::move(decode);
}

std::optional<ObjectList> KeyedUnarchiver::unarchiveObjectWithData(std::string_view data,
                                                                   Error* error) {
    Impl impl;
    KeyedUnarchiver coder(impl);
    std::optional<ObjectList> list;
    // The tree must outlive rootList, because the table and the current record are plain pointers
    // into it.
    if (detail::PlistPtr top = detail::readPropertyList(data, nullptr)) {
        list = impl.rootList(top.get(), coder);
    } else {
        impl.fail(Error::NotAPropertyList);
    }
    if (impl.error != Error::None) list.reset();
    // Written on success too, as None, so the caller's variable never keeps an old reason.
    if (error) *error = impl.error;
    return list;
}

Text KeyedUnarchiver::decodeObjectForKey(std::string_view key) {
    // After an error every further field reads as null, so a decoder runs to its end without
    // adding to the result.
    if (impl_.record == nullptr || impl_.error != Error::None) return std::nullopt;
    plist_t ref = plist_dict_get_item(impl_.record, std::string(key).c_str());
    if (ref == nullptr) return std::nullopt;
    return impl_.text(ref);
}

}  // namespace platform
