// The coding protocol: an object that keyed archives hold, with its class name there and its
// fields by key; reading makes it again through the class registered for that name.
#pragma once

namespace platform {

class KeyedArchiver;

class Coding {
  public:
    virtual ~Coding() = default;
    virtual const char* classNameForArchiver() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

}  // namespace platform
