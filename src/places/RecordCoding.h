// The keyed coding of a saved-place record from one table of its fields: each field's key,
// in the order in which the stored form writes and reads them.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/Text.h"

template <class Record>
struct CodedField {
    const char* key;
    platform::Text Record::*field;
};

template <class Record, size_t N>
void encodeFields(const Record& r, const std::array<CodedField<Record>, N>& fields,
                  platform::KeyedArchiver& coder) {
    for (const auto& f : fields) coder.encodeObjectForKey(r.*(f.field), f.key);
}

// A new record (not one filled in place) with each field decoded under its key.
template <class Record, size_t N>
std::shared_ptr<Record> decodeFields(const std::array<CodedField<Record>, N>& fields,
                                     platform::KeyedUnarchiver& coder) {
    auto r = std::make_shared<Record>();
    for (const auto& f : fields) (*r).*(f.field) = coder.decodeObjectForKey(f.key);
    return r;
}
