// Where a line of text stands in its rectangle: shared by the text views and the drawing
// code, which needs no view class to lay text out.
#pragma once

namespace platform {

enum class TextAlignment { Left, Center, Right };

}  // namespace platform
