// The pixels behind a platform Image (Qt side; only the platform's drawing code sees it).
#pragma once

#include <QImage>

#include "platform/Image.h"

namespace platform {

struct Image::Data {
    QImage pixels;     // device pixels
    double scale = 1;  // device pixels per point
};

}  // namespace platform
