// Keyed archives: records written and read back exactly, and a reader that turns anything that
// is not a keyed archive of registered records into nothing, without crashing or running away.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"

using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using platform::Text;
using Error = KeyedUnarchiver::Error;

namespace {

// Writes lists of small two-text records into archives and reads them back, then feeds the reader
// input built to break one rule at a time. Pair is the registered record that goes both ways. The
// XML helpers assemble a keyed archive from numbered objects, and the binary helpers lay out a
// property list byte by byte, so a test can damage a single reference, count or class. Results are
// judged by the returned list together with the reader's Error value.
class Pair : public platform::Object, public platform::Coding {
  public:
    // The reader finds the class by this name, so it must match the class entry in the
    // hand-written XML archives.
    static constexpr const char* className = "TestPair";
    Pair(Text a, Text b) : first(std::move(a)), second(std::move(b)) {}
    const char* classNameForArchiver() const override { return className; }
    // The keys must be the ones that initWithCoder asks for. A field without a text is passed on
    // as well and comes back as nothing, apart from an empty text.
    void encodeWithCoder(KeyedArchiver& c) const override {
        c.encodeObjectForKey(first, "first");
        c.encodeObjectForKey(second, "second");
    }
    // An absent key gives an empty Text, so a record with a missing field is still built. A field
    // of the wrong kind is not reported here: the caller of the unarchiver learns of it through
    // the error.
    static std::shared_ptr<Pair> initWithCoder(KeyedUnarchiver& c) {
        Text a = c.decodeObjectForKey("first");
        Text b = c.decodeObjectForKey("second");
        return std::make_shared<Pair>(std::move(a), std::move(b));
    }
    Text first, second;
};

std::vector<std::pair<Text, Text>> fieldsOf(const platform::ObjectList& list) {
    std::vector<std::pair<Text, Text>> out;
    for (const auto& o : list) {
        auto p = platform::objectAs<Pair>(o);
        // One element of another type empties the whole result, so a comparison with a non-empty
        // expected list fails instead of crashing on a null pointer.
        if (!p) return {};
        out.emplace_back(p->first, p->second);
    }
    return out;
}

class KeyedArchiveTest : public ::testing::Test {
  protected:
    // Registration comes before each test because a class that is not registered makes the reader
    // answer UnknownClass.
    void SetUp() override { KeyedUnarchiver::setClass<Pair>(); }
};

// --- Archives written as XML text, so that each malformed case shows what it breaks. ---

std::string uid(int n) {
    // In XML a reference is written as a dictionary with this one key. The number is an index into
    // the $objects array.
    return "<dict><key>CF$UID</key><integer>" + std::to_string(n) + "</integer></dict>";
}
std::string str(const std::string& s) {
    return "<string>" + s + "</string>";
}
std::string classEntry(const std::string& name, const std::string& super = "NSObject") {
    return "<dict><key>$classname</key>" + str(name) + "<key>$classes</key><array>" + str(name) +
           str(super) + "</array></dict>";
}
// Takes the references already joined as text, such as uid(2) + uid(3), so a test can also pass
// ones that point nowhere.
std::string arrayOf(const std::string& refs, int classRef) {
    return "<dict><key>NS.objects</key><array>" + refs + "</array><key>$class</key>" +
           uid(classRef) + "</dict>";
}
// The fields are alternating keys and values as XML text; the class reference is added at the end.
std::string record(const std::string& fields, int classRef) {
    return "<dict>" + fields + "<key>$class</key>" + uid(classRef) + "</dict>";
}
// Both entries are needed: the tests below expect NotAKeyedArchive when the archiver has another
// name or the version is missing.
const std::string kHead =
    "<key>$archiver</key><string>NSKeyedArchiver</string><key>$version</key>"
    "<integer>100000</integer>";
// Each part has a well-formed default, so a test replaces just the part it wants to break.
std::string xmlArchive(const std::string& objects,
                       const std::string& top = "<key>root</key>" + uid(1),
                       const std::string& head = kHead) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + head +
           "<key>$top</key><dict>" + top + "</dict><key>$objects</key><array>" + objects +
           "</array></dict></plist>";
}
// $null, the array (class 5), one record (class 4) with "Bergen" and a null, the two classes.
std::string objectsWith(
    const std::string& rootArray = arrayOf(uid(2), 5),
    const std::string& rec = record("<key>first</key>" + uid(3) + "<key>second</key>" + uid(0), 4),
    const std::string& pairClass = classEntry("TestPair")) {
    // The order fixes the indices used in the references: 0 is $null, 1 the array, 2 the record, 3
    // the text, 4 and 5 the classes. Index 6 is the first one out of range, unless a test appends
    // an object.
    return str("$null") + rootArray + rec + str("Bergen") + pairClass + classEntry("NSArray");
}

// --- Binary property lists put together byte by byte. ---

std::string be(uint64_t v, int n) {
    // The most significant byte comes first, as binary property lists store numbers: be(258, 4)
    // gives the bytes 00 00 01 02.
    std::string s;
    for (int i = n - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}
// Objects in their encoded form; references inside them are `refSize` bytes wide.
std::string bplist(const std::vector<std::string>& objects, uint64_t top = 0,
                   uint64_t countOverride = 0) {
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const auto& o : objects) {
        // Offsets count from the start of the data, so the first object stands at 8, right after
        // the header.
        offsets.push_back(out.size());
        out += o;
    }
    const uint64_t table = out.size();
    for (uint64_t off : offsets) out += be(off, 4);
    // The trailer is 32 bytes: six zeros, the width of an offset, the width of a reference, then
    // three numbers of 8 bytes. Both widths are 4 and must agree with be(off, 4) above and with
    // arrayRefs.
    out += std::string(6, '\0') + static_cast<char>(4) + static_cast<char>(4);
    // A countOverride of 0 means the true number of objects, so a false count of zero cannot be
    // asked for.
    out += be(countOverride ? countOverride : objects.size(), 8) + be(top, 8) + be(table, 8);
    return out;
}
std::string arrayRefs(const std::vector<uint32_t>& refs) {
    // The low half of the marker byte holds the count up to 14, so two references start with A2.
    // The value 15 says that the count follows as a number of its own.
    std::string o(1, static_cast<char>(0xA0 | std::min<size_t>(refs.size(), 15)));
    // The byte 12 announces a four-byte integer: 20 references begin AF 12 00 00 00 14.
    if (refs.size() >= 15) o = std::string("\xAF\x12", 2) + be(refs.size(), 4);
    for (uint32_t r : refs) o += be(r, 4);
    return o;
}

}  // namespace

TEST_F(KeyedArchiveTest, RecordsComeBackExactlyInTheirOrder) {
    // The pairs keep apart values that are easily confused: no text, an empty text, and the text
    // \"$null\", which has the same letters as the archive's null object. The last pair repeats
    // one text in both fields.
    const std::vector<std::pair<Text, Text>> fields = {
        {"Bergen", std::nullopt},      {"", ""},
        {"Tromsø", "Møre og Romsdal"}, {"東京", "𝄞 beyond sixteen bits"},
        {std::nullopt, std::nullopt},  {"$null", "Bergen"},  // a text that looks like the null
        {"Bergen", "Bergen"},
    };
    std::vector<std::shared_ptr<Pair>> list;
    list.reserve(fields.size());
    for (const auto& [a, b] : fields) list.push_back(std::make_shared<Pair>(a, b));
    const std::string data = KeyedArchiver::archivedDataWithRootObject(list);
    EXPECT_EQ(data.rfind("bplist00", 0), 0u);

    // Starting from an error shows that a successful read sets the value to None and does not just
    // leave it alone.
    Error error = Error::WrongType;
    auto back = KeyedUnarchiver::unarchiveObjectWithData(data, &error);
    ASSERT_TRUE(back);
    EXPECT_EQ(error, Error::None);
    EXPECT_EQ(fieldsOf(*back), fields);
}

TEST_F(KeyedArchiveTest, AnEmptyListIsAnArchiveOfAnEmptyArray) {
    const std::string data =
        KeyedArchiver::archivedDataWithRootObject(std::vector<std::shared_ptr<Pair>>{});
    auto back = KeyedUnarchiver::unarchiveObjectWithData(data);
    ASSERT_TRUE(back);  // not nothing: an empty list
    EXPECT_TRUE(back->empty());
}

TEST_F(KeyedArchiveTest, ReadsTheFormsOtherArchiversWrite) {
    // A reference used twice, an absent key, a text in the mutable string form, XML.
    const std::string mutableText =
        "<dict><key>NS.string</key>" + str("Ålesund") + "<key>$class</key>" + uid(7) + "</dict>";
    // The indices are 1 the array, 2 and 3 the records, 4 \"Oslo\", 5 to 7 the classes and 8 the
    // mutable text. The second record also carries a key that Pair never asks for, which must not
    // disturb the reading.
    const std::string objects =
        str("$null") + arrayOf(uid(2) + uid(2) + uid(3), 5) +
        record("<key>first</key>" + uid(4), 6) +
        record("<key>second</key>" + uid(8) + "<key>unknown</key>" + uid(4), 6) + str("Oslo") +
        classEntry("NSArray") + classEntry("TestPair") + classEntry("NSMutableString", "NSString") +
        mutableText;
    auto back = KeyedUnarchiver::unarchiveObjectWithData(xmlArchive(objects));
    ASSERT_TRUE(back);
    const std::vector<std::pair<Text, Text>> expected = {
        {"Oslo", std::nullopt}, {"Oslo", std::nullopt}, {std::nullopt, "Ålesund"}};
    EXPECT_EQ(fieldsOf(*back), expected);
    // This compares pointers: the two elements must be the same object, not two records with equal
    // fields.
    EXPECT_EQ((*back)[0], (*back)[1]);  // one object, referred to twice
}

TEST_F(KeyedArchiveTest, MalformedArchivesGiveNothing) {
    // A field that refers to the text \"Bergen\" at index 3, for the cases where something other
    // than the field is broken.
    const std::string field3 = "<key>first</key>" + uid(3);
    struct Case {
        const char* name;
        std::string data;
        Error expected;
    };
    // The first case reads without error, so each later refusal comes from the one part it
    // changes. In the case of a number under a key, the integer is appended after the two classes
    // and so becomes object 6.
    const Case cases[] = {
        {"the well-formed archive the others break", xmlArchive(objectsWith()), Error::None},
        {"no bytes", "", Error::NotAPropertyList},
        {"text", "recent007 = Bergen", Error::NotAPropertyList},
        {"truncated", xmlArchive(objectsWith()).substr(0, 200), Error::NotAPropertyList},
        {"a plain property list", "<plist version=\"1.0\"><array/></plist>",
         Error::NotAKeyedArchive},
        {"another archiver",
         xmlArchive(objectsWith(), "<key>root</key>" + uid(1),
                    "<key>$archiver</key><string>Other</string><key>$version</key>"
                    "<integer>100000</integer>"),
         Error::NotAKeyedArchive},
        {"no version",
         xmlArchive(objectsWith(), "<key>root</key>" + uid(1),
                    "<key>$archiver</key><string>NSKeyedArchiver</string>"),
         Error::NotAKeyedArchive},
        {"no $null first", xmlArchive(str("x") + objectsWith().substr(str("$null").size())),
         Error::NotAKeyedArchive},
        {"no root", xmlArchive(objectsWith(), "<key>other</key>" + uid(1)), Error::WrongType},
        {"a null root", xmlArchive(objectsWith(), "<key>root</key>" + uid(0)), Error::WrongType},
        {"a text as root", xmlArchive(objectsWith(), "<key>root</key>" + uid(3)), Error::WrongType},
        {"a record as root", xmlArchive(objectsWith(), "<key>root</key>" + uid(2)),
         Error::WrongType},
        {"root UID out of range", xmlArchive(objectsWith(), "<key>root</key>" + uid(6)),
         Error::UIDOutOfRange},
        {"element UID out of range", xmlArchive(objectsWith(arrayOf(uid(2) + uid(99), 5))),
         Error::UIDOutOfRange},
        {"field UID out of range",
         xmlArchive(
             objectsWith(arrayOf(uid(2), 5), record("<key>first</key>" + uid(4000000000), 4))),
         Error::UIDOutOfRange},
        {"class UID out of range", xmlArchive(objectsWith(arrayOf(uid(2), 5), record(field3, 60))),
         Error::UIDOutOfRange},
        {"an unknown class",
         xmlArchive(objectsWith(arrayOf(uid(2), 5), record(field3, 4), classEntry("NSDate"))),
         Error::UnknownClass},
        {"a class entry without a name",
         xmlArchive(objectsWith(arrayOf(uid(2), 5), record(field3, 4), "<dict/>")),
         Error::UnknownClass},
        {"the array holding itself", xmlArchive(objectsWith(arrayOf(uid(2) + uid(1), 5))),
         Error::ReferenceCycle},
        {"a null element", xmlArchive(objectsWith(arrayOf(uid(0), 5))), Error::WrongType},
        {"a text as element", xmlArchive(objectsWith(arrayOf(uid(3), 5))), Error::WrongType},
        {"elements not in an array",
         xmlArchive(objectsWith("<dict><key>NS.objects</key>" + uid(2) + "<key>$class</key>" +
                                uid(5) + "</dict>")),
         Error::WrongType},
        {"a number under a key",
         xmlArchive(objectsWith(arrayOf(uid(2), 5), record("<key>first</key>" + uid(6), 4)) +
                    "<integer>7</integer>"),
         Error::WrongType},
        {"a text in place of a reference",
         xmlArchive(objectsWith(arrayOf(uid(2), 5), record("<key>first</key>" + str("x"), 4))),
         Error::WrongType},
        {"a record under a key",
         xmlArchive(objectsWith(arrayOf(uid(2), 5), record("<key>first</key>" + uid(2), 4))),
         Error::WrongType},
        {"the array under a key",
         xmlArchive(objectsWith(arrayOf(uid(2), 5), record("<key>first</key>" + uid(1), 4))),
         Error::WrongType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Error error = Error::None;
        auto list = KeyedUnarchiver::unarchiveObjectWithData(c.data, &error);
        EXPECT_EQ(error, c.expected);
        // A list is returned exactly when there is no error, so a partly read list never comes
        // back beside one.
        EXPECT_EQ(list.has_value(), c.expected == Error::None);
    }
}

TEST_F(KeyedArchiveTest, BinaryListsThatWouldRunAwayAreRefusedBeforeTheyAreRead) {
    // 0x51 'x': a one-letter text; arrays refer to objects by 4-byte index.
    std::vector<std::string> deep;
    // Object i refers to object i + 1, which makes a chain of 200000 arrays ending in the text. A
    // reader that calls itself for each level could use up the stack.
    for (uint32_t i = 0; i < 200000; ++i) deep.push_back(arrayRefs({i + 1}));
    // The escape ends before the letter x, which is no hexadecimal digit, so this is the marker
    // byte 51 followed by the text's one character.
    deep.push_back("\x51x");
    std::vector<std::string> shared;  // each level refers twice to the next: 2^40 leaves
    for (uint32_t i = 0; i < 40; ++i) shared.push_back(arrayRefs({i + 1, i + 1}));
    shared.push_back("\x51x");
    struct Case {
        const char* name;
        std::string data;
    };
    // Some sizes are chosen to defeat careless arithmetic: 2^62 objects with offsets of 4 bytes
    // make 2^64 bytes, which wraps to 0 in 64 bits and would look as if it fitted. The array of
    // 2^60 elements would need 2^62 bytes for its references, though the data holds one.
    const Case cases[] = {
        {"nested 200000 deep", bplist(deep)},
        {"shared 40 levels deep", bplist(shared)},
        {"an array holding itself", bplist({arrayRefs({0})})},
        {"a count of 2^60 elements",
         bplist({std::string("\xAF\x13", 2) + be(uint64_t{1} << 60, 8) + be(1, 4), "\x51x"})},
        {"an object count beyond the table", bplist({"\x51x"}, 0, uint64_t{1} << 62)},
        {"a top object beyond the table", bplist({"\x51x"}, 5)},
        {"a reference beyond the table", bplist({arrayRefs({7})})},
        {"a text longer than the data", bplist({std::string("\x5F\x13", 2) + be(1u << 30, 8)})},
        {"only the header", "bplist00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Error error = Error::None;
        EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithData(c.data, &error));
        // The refusal must come from the property list stage: these lists are rejected before the
        // question of a keyed archive arises.
        EXPECT_EQ(error, Error::NotAPropertyList);
    }
    // The same builder makes a list that is read: the refusals above are for what they break.
    Error error = Error::None;
    // An array with one text is a valid property list, so it passes the first stage. It fails the
    // next one because a keyed archive has a dictionary at the top.
    EXPECT_FALSE(
        KeyedUnarchiver::unarchiveObjectWithData(bplist({arrayRefs({1}), "\x51x"}), &error));
    EXPECT_EQ(error, Error::NotAKeyedArchive);
}

TEST_F(KeyedArchiveTest, DamagedBytesNeverCrashTheReader) {
    std::vector<std::shared_ptr<Pair>> list;
    list.reserve(6);
    // The records alternate between a second text outside ASCII and no text at all, so the damage
    // can hit different kinds of object.
    for (int i = 0; i < 6; ++i)
        list.push_back(std::make_shared<Pair>("Place " + std::to_string(i), i % 2 ? Text() : "Å"));
    const std::string good = KeyedArchiver::archivedDataWithRootObject(list);
    // The fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(20121013);
    int read = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string bad = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // The position is drawn from the present length, since an earlier edit may have cut
            // the data short.
            const size_t at = random() % bad.size();
            switch (random() % 3) {
                case 0:
                    bad[at] = static_cast<char>(random());
                    break;
                case 1:
                    bad[at] = static_cast<char>(bad[at] ^ (1u << (random() % 8)));
                    break;
                default:
                    // Keeping at least one byte matters: with an empty string the next edit would
                    // take a remainder by zero.
                    bad.resize(at + 1);
                    break;
            }
        }
        auto back = KeyedUnarchiver::unarchiveObjectWithData(bad);
        // Damaged data may be refused or read, and both are accepted. What is read must still
        // consist of Pair objects, even if their texts have changed.
        if (back) {
            ++read;
            for (const auto& o : *back) EXPECT_TRUE(platform::objectAs<Pair>(o));
        }
    }
    // Some damage hits only texts, and those archives still read.
    EXPECT_GT(read, 0);
}
