#pragma once
// Colour multipliers of a colour transform.
struct Color4V {
    Color4V(double red = 1, double green = 1, double blue = 1, double alpha = 1)
        : red(red), green(green), blue(blue), alpha(alpha) {}
    double red;
    double green;
    double blue;
    double alpha;
};
