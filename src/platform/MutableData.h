// A growable byte buffer shared by pointer: where a connection's delegate gathers the chunks
// of a response body as they arrive.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class MutableData {
  public:
    static std::shared_ptr<MutableData> data() { return std::make_shared<MutableData>(); }

    // Truncates, or grows with zero bytes.
    void setLength(size_t n) { bytes_.resize(n, '\0'); }
    void appendData(std::string_view bytes) { bytes_.append(bytes); }

    size_t length() const { return bytes_.size(); }
    const std::string& bytes() const { return bytes_; }
    // Hands the bytes over to whoever takes a whole body on, without a copy; the buffer is
    // empty afterwards.
    std::string takeBytes() { return std::exchange(bytes_, std::string()); }

  private:
    std::string bytes_;
};

}  // namespace platform
