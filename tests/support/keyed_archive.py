#!/usr/bin/env python3
"""Keyed archives of saved places, written and read here with Python's plistlib alone, apart
from tovo's own archiver: the tests check that each side reads what the other writes.

  keyed_archive.py archive CLASS RECORDS.json OUT      a keyed archive of the records
  keyed_archive.py defaults OUT [KEY=CLASS:RECORDS.json ...]
                                                        a user-defaults file whose keys hold
                                                        keyed archives of the records
  keyed_archive.py read FILE [KEY]                      the records of an archive (or of the
                                                        archive under KEY of a defaults file)
                                                        as JSON, after checking its form
  keyed_archive.py fixtures FOLDER                      the committed test fixtures
                                                        (tests/places/fixtures)

Records are JSON objects from field name to text or null; a field left out of the object is
left out of the archive. Read records carry their class under "$class" and their keys, in the
order in which the archive holds them, under "$keys".
"""
import json
import plistlib
import sys
from plistlib import UID

NULL = UID(0)


def archive(class_name, records, mutable_texts=()):
    """The binary keyed archive of a list (NSArray) of records of one class. Texts named in
    mutable_texts are written in the object form that mutable strings take."""
    objects = ["$null"]
    classes = {}
    texts = {}

    def class_ref(name, chain):
        if name not in classes:
            objects.append({"$classes": chain, "$classname": name})
            classes[name] = UID(len(objects) - 1)
        return classes[name]

    def text_ref(value):
        if value is None:
            return NULL
        if value in mutable_texts:
            objects.append({"NS.string": value,
                            "$class": class_ref("NSMutableString",
                                                ["NSMutableString", "NSString", "NSObject"])})
            return UID(len(objects) - 1)
        if value not in texts:
            objects.append(value)
            texts[value] = UID(len(objects) - 1)
        return texts[value]

    root = {"$class": None, "NS.objects": []}
    objects.append(root)
    for record in records:
        entry = {}
        objects.append(entry)
        root["NS.objects"].append(UID(len(objects) - 1))
        entry["$class"] = class_ref(class_name, [class_name, "NSObject"])
        for key, value in record.items():
            entry[key] = text_ref(value)
    root["$class"] = class_ref("NSArray", ["NSArray", "NSObject"])
    top = {"$archiver": "NSKeyedArchiver", "$objects": objects, "$top": {"root": UID(1)},
           "$version": 100000}
    return plistlib.dumps(top, fmt=plistlib.FMT_BINARY, sort_keys=False)


class NotAnArchive(Exception):
    pass


def expect(condition, what):
    if not condition:
        raise NotAnArchive(what)


def read_archive(data):
    top = plistlib.loads(data)
    expect(isinstance(top, dict), "root is no dictionary")
    expect(top.get("$archiver") == "NSKeyedArchiver", "$archiver")
    expect(top.get("$version") == 100000, "$version")
    objects = top.get("$objects")
    expect(isinstance(objects, list) and objects and objects[0] == "$null", "$objects")

    def at(ref):
        expect(isinstance(ref, UID) and ref.data < len(objects), "reference")
        return objects[ref.data]

    def class_of(entry):
        cls = at(entry.get("$class"))
        expect(isinstance(cls, dict) and isinstance(cls.get("$classname"), str), "class entry")
        chain = cls.get("$classes")
        expect(isinstance(chain, list) and chain[0] == cls["$classname"]
               and chain[-1] == "NSObject", "$classes")
        return cls["$classname"], chain

    root = at(top.get("$top", {}).get("root"))
    expect(isinstance(root, dict), "root object")
    name, chain = class_of(root)
    expect("NSArray" in chain, "root is no array")
    records = []
    for ref in root.get("NS.objects", []):
        entry = at(ref)
        expect(isinstance(entry, dict), "record")
        record = {"$class": class_of(entry)[0],
                  "$keys": [key for key in entry if key != "$class"]}
        for key, value in entry.items():
            if key == "$class":
                continue
            expect(isinstance(value, UID), "field %s is no reference" % key)
            text = None if value.data == 0 else at(value)
            if isinstance(text, dict):  # a text in the mutable form
                expect(class_of(text)[0] in ("NSString", "NSMutableString"), "text class")
                text = text.get("NS.string")
            expect(text is None or isinstance(text, str), "field %s is no text" % key)
            record[key] = text
        records.append(record)
    return records


def write_defaults(path, entries):
    values = {key: archive(cls, records) for key, (cls, records) in entries.items()}
    with open(path, "wb") as out:
        plistlib.dump(values, out, fmt=plistlib.FMT_XML)


# The fixtures: null fields, an absent key, empty texts, a place abroad, texts beyond ASCII
# (two-byte and three-byte UTF-8, one beyond the 16-bit range), a text in the mutable form,
# and a favourite list of two.
SITE = "http://127.0.0.1:8642/place"
FIXTURE_RECENTS = [
    {"placeName": "Tromsø", "countyName": "Troms", "communeName": "Tromsø",
     "countryName": "Norway", "xmlurl": SITE + "/Norway/Troms/Tromsø/Tromsø/forecast.xml",
     "placetype": "City"},
    {"placeName": "Zürich", "countyName": "Switzerland", "communeName": "",
     "countryName": "Switzerland", "xmlurl": SITE + "/Switzerland/Zurich/Zürich/forecast.xml",
     "placetype": "Capital of a political entity"},
    {"placeName": "Xi’an 西安", "countyName": None, "countryName": "China",
     "xmlurl": SITE + "/China/Shaanxi/Xi’an/forecast.xml", "placetype": None},
    {"placeName": "Ålesund 𝄞", "countyName": "Møre og Romsdal", "communeName": "Ålesund",
     "countryName": "Norway", "xmlurl": "", "placetype": "Town"},
]
FIXTURE_FAVOURITES = [
    {"communeName": "Bergen", "placeName": "Bergen", "countyName": "Vestland",
     "xmlurl": SITE + "/Norway/Vestland/Bergen/Bergen/forecast.xml"},
    {"communeName": None, "placeName": "Oslo", "countyName": "Oslo",
     "xmlurl": SITE + "/Norway/Oslo/Oslo/Oslo/forecast.xml"},
]


def write_fixtures(folder):
    with open(folder + "/recent007.bplist", "wb") as out:
        out.write(archive("aRecentObject", FIXTURE_RECENTS, mutable_texts={"Møre og Romsdal"}))
    with open(folder + "/fav005.bplist", "wb") as out:
        out.write(archive("Favorite", FIXTURE_FAVOURITES))
    with open(folder + "/records.json", "w", encoding="utf-8") as out:
        json.dump({"recent007": FIXTURE_RECENTS, "fav005": FIXTURE_FAVOURITES}, out,
                  ensure_ascii=False, indent=1)
        out.write("\n")


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "archive" and len(argv) == 5:
        with open(argv[3], encoding="utf-8") as f:
            records = json.load(f)
        with open(argv[4], "wb") as out:
            out.write(archive(argv[2], records))
    elif command == "defaults" and len(argv) >= 3:
        entries = {}
        for spec in argv[3:]:
            key, _, rest = spec.partition("=")
            cls, _, path = rest.partition(":")
            with open(path, encoding="utf-8") as f:
                entries[key] = (cls, json.load(f))
        write_defaults(argv[2], entries)
    elif command == "read" and len(argv) in (3, 4):
        with open(argv[2], "rb") as f:
            data = f.read()
        if len(argv) == 4:
            data = plistlib.loads(data)[argv[3]]
        try:
            records = read_archive(data)
        except NotAnArchive as e:
            print("not a keyed archive of records: %s" % e, file=sys.stderr)
            return 1
        json.dump(records, sys.stdout, ensure_ascii=False)
        print()
    elif command == "fixtures" and len(argv) == 3:
        write_fixtures(argv[2])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
