#pragma once
// Key state: held flags, space and pause edges, last key code, a buffer of typed character codes.
#include <array>
#include <cstdint>

namespace host {
struct Event;
}

struct CInputKeyboard {
    static inline bool left = false;
    static inline bool right = false;
    static inline bool up = false;
    static inline bool down = false;
    static inline bool space = false;
    static inline bool spaceDown = false;
    static inline bool pause = false;
    static inline bool pauseDown = false;
    static inline bool keyDelete = false;
    static inline bool keyCTRL = false;
    static inline bool keyShift = false;
    static inline bool key_1 = false;
    static inline bool key_2 = false;
    static inline bool key_3 = false;
    static inline bool key_4 = false;
    static inline uint32_t key_memory_count = 0;
    static inline int32_t keyCode = 0;
    static inline std::array<int32_t, 10> key_char{};

    CInputKeyboard();                                   // clears every flag and the buffer
    void keyDown(const host::Event& event) {}
    void keyUp(const host::Event& event) {}

    static void static_keyDown(const host::Event& event);
    static void static_keyUp(const host::Event& event);
    // Same as static_keyDown / static_keyUp from a bare key code and character code.
    static void onKeyDown(int32_t code, int32_t charCode);
    static void onKeyUp(int32_t code);
    static void clear();
    static void clear_keyChar();
};
