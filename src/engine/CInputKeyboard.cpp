/*
 * Turns key events into static state that other code can poll. Held flags follow press and
 * release, while spaceDown and pauseDown rise on the first press and stay up until clear().
 * Character codes gather in a ten-entry buffer until clear_keyChar() empties it.
 */
#include "engine/CInputKeyboard.h"

#include "host/display.h"

// The fields are static, so constructing another instance resets the state everyone reads; keyCode
// keeps its value.
CInputKeyboard::CInputKeyboard() {
    left = right = up = down = false;
    space = spaceDown = pause = pauseDown = false;
    keyDelete = keyCTRL = keyShift = false;
    key_1 = key_2 = key_3 = key_4 = false;
    key_char.fill(0);
    key_memory_count = 0;
}

void CInputKeyboard::static_keyDown(const host::Event& event) { onKeyDown(event.keyCode, event.charCode); }

void CInputKeyboard::static_keyUp(const host::Event& event) { onKeyUp(event.keyCode); }

void CInputKeyboard::onKeyDown(int32_t code, int32_t charCode) {
    keyCode = code;
    switch (code) {
        case 37: left = true; break;
        case 39: right = true; break;
        case 38: up = true; break;
        case 40: down = true; break;
        case 32:
            // Auto-repeat sends more presses while the key is held; testing the held flag first
            // keeps them from raising the edge again after clear().
            if (!space) spaceDown = true;
            space = true;
            break;
        case 19:
        case 80:
            if (!pause) pauseDown = true;
            pause = true;
            break;
        case 46: keyDelete = true; break;
        case 17: keyCTRL = true; break;
        case 16: keyShift = true; break;
        case 49: key_1 = true; break;
        case 50: key_2 = true; break;
        case 51: key_3 = true; break;
        case 52: key_4 = true; break;
        default: break;
    }
    if (key_memory_count >= key_char.size()) return;
    // A code equal to the last stored one is skipped, so a held key fills one entry: 97, 97, 98 is
    // stored as 97, 98.
    if (key_memory_count > 0 && key_char[key_memory_count - 1] == charCode) return;
    key_char[key_memory_count] = charCode;
    ++key_memory_count;
}

void CInputKeyboard::onKeyUp(int32_t code) {
    switch (code) {
        case 37: left = false; break;
        case 39: right = false; break;
        case 38: up = false; break;
        case 40: down = false; break;
        // spaceDown stays set, so a tap that ends before clear() is still seen.
        case 32: space = false; break;
        case 19:
        case 80: pause = false; break;
        case 46: keyDelete = false; break;
        case 17: keyCTRL = false; break;
        case 16: keyShift = false; break;
        case 49: key_1 = false; break;
        case 50: key_2 = false; break;
        case 51: key_3 = false; break;
        case 52: key_4 = false; break;
        default: break;
    }
}

void CInputKeyboard::clear() {
    spaceDown = false;
    pauseDown = false;
}

void CInputKeyboard::clear_keyChar() {
    keyCode = 0;
    key_memory_count = 0;
}
