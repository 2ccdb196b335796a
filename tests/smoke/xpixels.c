/* Prints the colours on screen at the given root-window points, as "r g b" per point (0..255) on one line:
   a screenshot of just those pixels, fast enough to poll every few milliseconds.
   Usage: xpixels X Y [X Y ...]. Exits 1 when a point cannot be read (off screen, no display). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

/* The 8-bit value of the colour channel selected by mask. */
static unsigned channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return (unsigned)(((pixel & mask) >> shift) * 255 / max);
}

int main(int argc, char** argv) {
    if (argc < 3 || (argc - 1) % 2 != 0) {
        fprintf(stderr, "usage: xpixels X Y [X Y ...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xpixels: no display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    int status = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const int x = atoi(argv[i]), y = atoi(argv[i + 1]);
        if (x < 0 || y < 0 || x >= attributes.width || y >= attributes.height) {
            status = 1;
            break;
        }
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            status = 1;
            break;
        }
        const unsigned long pixel = XGetPixel(image, 0, 0);
        printf("%s%u %u %u", i > 1 ? " " : "", channel(pixel, attributes.visual->red_mask),
               channel(pixel, attributes.visual->green_mask), channel(pixel, attributes.visual->blue_mask));
        XDestroyImage(image);
    }
    printf("\n");
    XCloseDisplay(display);
    return status;
}
