// The system clipboard as text: what cut and copy put there and paste takes, shared with
// every other application on the desktop.
#pragma once

#include <string>

#include "platform/Text.h"

namespace platform {

class Pasteboard {
  public:
    static Pasteboard& generalPasteboard();

    // The clipboard's text (UTF-8), or null when it holds none.
    Text string() const;
    void setString(const std::string& text);

  private:
    Pasteboard() = default;
};

}  // namespace platform
