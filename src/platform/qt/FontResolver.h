// Platform-private: turns a platform Font into the Qt font that draws it, so that every
// text drawer agrees on faces, substitutes and the one-point-one-pixel size rule.
#pragma once

#include <QFont>

#include "platform/Font.h"

namespace platform {

// The system font is DejaVu Sans (or Qt's default sans serif); a named font that is not
// installed takes a metric-compatible face ("Arial" draws with Liberation Sans). Sizes
// are pixels at scale 1.
QFont resolveFont(const Font& font);

}  // namespace platform
