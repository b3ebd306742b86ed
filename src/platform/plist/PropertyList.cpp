/*
 * Reads property lists through libplist and writes its binary form, checking the bytes before the
 * library parses them. The first eight bytes choose the path: binary input has its trailer and
 * reachable objects walked here, and any other input is run through Qt's XML reader. Only bytes
 * that pass their check reach libplist, and the resulting tree is handed out in an owning pointer.
 * On refusal the result is null and the reason goes into `why`, which may itself be null.
 */
#include "platform/plist/PropertyList.h"

#include <QByteArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace platform::detail {

namespace {

constexpr std::string_view kBinaryMagic = "bplist00";

// Callers keep `n` at 8 or less, since further bytes would push the first ones out of the result.
// Bytes 01 2C give 1, then 256 + 44 = 300.
uint64_t bigEndian(const unsigned char* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// The object table of a binary property list, checked against the bytes it lies in, so that
// walking it never reads outside them.
class BinaryObjects {
  public:
    explicit BinaryObjects(std::string_view bytes)
        : p_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

    // Must succeed before `children` is called: it proves that the whole offset table lies ahead
    // of the trailer, so table entries can be read there without another check.
    bool readTrailer(std::string* why) {
        // The magic, one object byte and the trailer make 41 bytes; the test also keeps `size_ -
        // 32` from wrapping.
        if (size_ < kBinaryMagic.size() + 1 + 32) return fail(why, "too short");
        const unsigned char* t = p_ + size_ - 32;
        offsetSize_ = t[6];
        refSize_ = t[7];
        count_ = bigEndian(t + 8, 8);
        top_ = bigEndian(t + 16, 8);
        tableOffset_ = bigEndian(t + 24, 8);
        const uint64_t trailerStart = size_ - 32;
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return fail(why, "bad trailer");
        if (tableOffset_ <= kBinaryMagic.size() || tableOffset_ > trailerStart)
            return fail(why, "offset table out of range");
        // Dividing avoids the overflow that multiplying a huge count by the entry size could
        // cause. With the table at 20, the trailer at 26 and two-byte entries, at most 3 objects
        // pass.
        if (count_ < 1 || count_ > (trailerStart - tableOffset_) / offsetSize_)
            return fail(why, "object count out of range");
        if (top_ >= count_) return fail(why, "top object out of range");
        return true;
    }

    uint64_t count() const { return count_; }
    uint64_t top() const { return top_; }

    // The objects that object `i` refers to (array and set elements, dictionary keys and
    // values), or false when the object does not fit in the bytes or refers outside the table.
    bool children(uint64_t i, std::vector<uint64_t>& out, std::string* why) const {
        out.clear();
        // Needs `i` below `count_`, which the checks on the top object and on each reference
        // ensure.
        const uint64_t off = bigEndian(p_ + tableOffset_ + i * offsetSize_, offsetSize_);
        if (off < kBinaryMagic.size() || off >= tableOffset_)
            return fail(why, "object offset out of range");
        const unsigned marker = p_[off];
        const unsigned type = marker >> 4;
        const unsigned info = marker & 0xF;
        uint64_t pos = off + 1;
        // `pos` never passes `tableOffset_`, so the subtraction cannot wrap, whereas `pos + n`
        // could for a huge `n`.
        auto fits = [&](uint64_t n) { return n <= tableOffset_ - pos; };
        // Counts up to 14 sit in the marker's low half; 15 means that an integer object with the
        // count follows. For 5F 10 14, the byte 10 announces a one-byte integer, so `n` becomes 20
        // and `pos` moves on to the text itself.
        auto length = [&](uint64_t& n) {
            if (info != 0xF) {
                n = info;
                return true;
            }
            if (!fits(1)) return false;
            const unsigned im = p_[pos];
            if ((im >> 4) != 1 || (im & 0xF) > 3) return false;
            const uint64_t k = uint64_t{1} << (im & 0xF);
            ++pos;
            if (!fits(k)) return false;
            n = bigEndian(p_ + pos, k);
            pos += k;
            return true;
        };
        uint64_t n = 0;
        switch (type) {
            case 0x0:
                return true;
            case 0x1:
            case 0x2:
                if (info > 4 || !fits(uint64_t{1} << info)) return fail(why, "truncated number");
                return true;
            case 0x3:
                if (!fits(8)) return fail(why, "truncated date");
                return true;
            case 0x4:
            case 0x5:
                if (!length(n) || !fits(n)) return fail(why, "truncated data or text");
                return true;
            case 0x6:
                // The count is in two-byte units, so the room left is halved rather than `n`
                // doubled, which could overflow.
                if (!length(n) || n > (tableOffset_ - pos) / 2) return fail(why, "truncated text");
                return true;
            case 0x8:
                // The low half holds the payload length less one: 0 means one byte.
                if (!fits(info + 1)) return fail(why, "truncated reference");
                return true;
            case 0xA:
            case 0xC:
            case 0xD: {
                // A dictionary stores all its key references and then all its value references, so
                // 3 pairs are read as 6 references in one run. The bound is tested before
                // `reserve`, so a false count cannot cause a huge allocation.
                const uint64_t per = type == 0xD ? 2 : 1;
                if (!length(n) || n > (tableOffset_ - pos) / (refSize_ * per))
                    return fail(why, "container count beyond the data");
                out.reserve(n * per);
                for (uint64_t k = 0; k < n * per; ++k) {
                    const uint64_t ref = bigEndian(p_ + pos + k * refSize_, refSize_);
                    // The walk uses these references as indexes into its per-object vectors.
                    if (ref >= count_) return fail(why, "reference out of range");
                    out.push_back(ref);
                }
                return true;
            }
            default:
                return fail(why, "unknown object type");
        }
    }

  private:
    static bool fail(std::string* why, const char* reason) {
        if (why) *why = reason;
        return false;
    }

    const unsigned char* p_;
    uint64_t size_;
    uint64_t offsetSize_ = 0;
    uint64_t refSize_ = 0;
    uint64_t count_ = 0;
    uint64_t top_ = 0;
    uint64_t tableOffset_ = 0;
};

// Walks the object graph from the top without recursion: every object is well formed, no
// path is deeper than the limit or runs in a cycle, and the tree the library builds (which
// copies a shared object at each use) stays near the input's size.
bool checkBinary(std::string_view bytes, std::string* why) {
    BinaryObjects objects(bytes);
    if (!objects.readTrailer(why)) return false;
    // Small inputs get a floor: 1000 bytes still allow 4096 * 4 = 16384 nodes.
    const uint64_t maxNodes = std::max<uint64_t>(bytes.size(), 4096) * 4;
    // `Open` marks an object on the path now being walked, so meeting it again is a cycle; `Done`
    // marks one whose expanded size is known.
    enum : uint8_t { Unseen, Open, Done };
    std::vector<uint8_t> state(objects.count(), Unseen);
    std::vector<uint64_t> treeSize(objects.count(), 0);
    struct Frame {
        uint64_t object;
        std::vector<uint64_t> children;
        size_t next = 0;
        uint64_t size = 1;
    };
    std::vector<Frame> stack;
    auto open = [&](uint64_t i) {
        if (static_cast<int>(stack.size()) >= kMaxPropertyListDepth) {
            if (why) *why = "nested too deeply";
            return false;
        }
        Frame f{i, {}};
        if (!objects.children(i, f.children, why)) return false;
        state[i] = Open;
        stack.push_back(std::move(f));
        return true;
    };
    if (!open(objects.top())) return false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.children.size()) {
            // Copied out because `pop_back` destroys the frame that `f` refers to.
            const uint64_t done = f.object;
            const uint64_t size = f.size;
            state[done] = Done;
            treeSize[done] = size;
            stack.pop_back();
            // Sizes stop at one past the limit, so repeated sharing cannot overflow the sum yet
            // still shows as too large. A leaf counts 1, an array naming it twice 3, and an array
            // naming that one twice 7.
            if (!stack.empty())
                stack.back().size = std::min(stack.back().size + size, maxNodes + 1);
            if (size > maxNodes) {
                if (why) *why = "shared containers expand beyond bounds";
                return false;
            }
            continue;
        }
        const uint64_t child = f.children[f.next++];
        if (state[child] == Open) {
            if (why) *why = "reference cycle";
            return false;
        }
        // A shared object is charged again at its full size but not walked again, so the work
        // follows the number of stored references, not the expanded tree.
        if (state[child] == Done) {
            f.size = std::min(f.size + treeSize[child], maxNodes + 1);
            continue;
        }
        // Pushing may move the frames, so `f` must not be used after this call.
        if (!open(child)) return false;
    }
    return true;
}

// Well-formed XML whose elements nest no deeper than the limit (plus the plist element).
bool checkXml(std::string_view bytes, std::string* why) {
    // The reader works on the caller's bytes without copying them, so they must outlive it.
    QXmlStreamReader xml(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                // The extra level is for the enclosing plist element: 65 open elements pass and a
                // 66th is refused.
                if (++depth > kMaxPropertyListDepth + 1) {
                    if (why) *why = "nested too deeply";
                    return false;
                }
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
        }
    }
    // The loop also ends on a syntax error, which only this test tells from a proper end.
    if (xml.hasError()) {
        if (why) *why = "not a property list";
        return false;
    }
    return true;
}

}  // namespace

PlistPtr readPropertyList(std::string_view bytes, std::string* why) {
    // The library takes a 32-bit length, so a longer input would be cut short by the cast below.
    if (bytes.size() > std::numeric_limits<uint32_t>::max()) {
        if (why) *why = "too large";
        return nullptr;
    }
    const bool binary = bytes.substr(0, kBinaryMagic.size()) == kBinaryMagic;
    if (binary ? !checkBinary(bytes, why) : !checkXml(bytes, why)) return nullptr;
    plist_t root = nullptr;
    const auto length = static_cast<uint32_t>(bytes.size());
    if (binary) {
        plist_from_bin(bytes.data(), length, &root);
    } else {
        plist_from_xml(bytes.data(), length, &root);
    }
    // The library can still reject bytes that passed the check, leaving `root` null.
    if (root == nullptr && why) *why = "not a property list";
    return PlistPtr(root);
}

// The library's buffer is copied before it is freed, and no buffer gives an empty string. The
// caller keeps ownership of `root`.
std::string binaryPropertyList(plist_t root) {
    char* out = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &out, &length);
    std::string bytes(out != nullptr ? out : "", out != nullptr ? length : 0);
    plist_to_bin_free(out);
    return bytes;
}

// The view points into the node's own storage, so it must not be used once the node is changed or
// freed. A string node without a buffer gives an empty view, not an absent one.
std::optional<std::string_view> plistString(plist_t node) {
    if (node == nullptr) return std::nullopt;
    if (plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    uint64_t length = 0;
    const char* s = plist_get_string_ptr(node, &length);
    if (s == nullptr) return std::string_view();
    return std::string_view(s, length);
}

}  // namespace platform::detail
