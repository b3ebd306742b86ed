// Data: bytes that do not change, held by pointer: a data value of the user defaults, a keyed
// archive.
#pragma once

#include <memory>
#include <string>

#include "platform/Object.h"

namespace platform {

class Data : public Object {
  public:
    explicit Data(std::string bytes) : bytes_(std::move(bytes)) {}
    static std::shared_ptr<const Data> dataWithBytes(std::string bytes) {
        return std::make_shared<const Data>(std::move(bytes));
    }
    const std::string& bytes() const { return bytes_; }

  private:
    std::string bytes_;
};
using DataPtr = std::shared_ptr<const Data>;

}  // namespace platform
