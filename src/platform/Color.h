// Colours as red, green, blue and alpha from 0 to 1, with the platform's named colours.
#pragma once

namespace platform {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;

    static Color clearColor() { return {0, 0, 0, 0}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color blackColor() { return {0, 0, 0, 1}; }
    static Color darkGrayColor() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color grayColor() { return {0.5, 0.5, 0.5, 1}; }
    static Color redColor() { return {1, 0, 0, 1}; }
    static Color blueColor() { return {0, 0, 1, 1}; }
};

}  // namespace platform
