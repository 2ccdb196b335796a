#pragma once
// Pointer state with one-frame edges (cleared by clear() at the end of every frame).
namespace host {
struct Event;
}

struct CInputMouse {
    static inline bool isMove = false;
    static inline bool left = false;
    static inline bool leftDown = false;
    static inline bool leftUp = false;
    static inline bool mClick = false;
    static inline double x = 0;            // stage pixels, from move events only
    static inline double y = 0;
    static inline double cameraScrX = 0;   // world pixels at the last move
    static inline double cameraScrY = 0;
    static inline double mouseGridX = 0;
    static inline double mouseGridY = 0;
    static inline double mouseDownX = 0;
    static inline double mouseDownY = 0;
    static inline double mouseXLocal = 0;
    static inline double mouseYLocal = 0;
    static inline bool dClick = false;

    static void keyDown(const host::Event& event);      // press
    static void keyUp(const host::Event& event);        // release
    static void move(const host::Event& event);
    static void doubleClick(const host::Event& event);
    static void click(const host::Event& event);
    static void clear();
};
