#pragma once
// Turns pointer and key input in design coordinates into display-tree events: the pointer target
// is the topmost visible object under the point that listens for the pointer (itself or an
// ancestor below the stage); pictures without listeners, a container's own drawing and texts never
// block what lies beneath. Press, release, move and double-click go to the target and then its
// ancestors up to the stage (the stage alone when nothing is hit); over and out go to the objects
// the pointer entered or left. Keys go to the focused object and its ancestors, or the stage.
#include <memory>
#include <vector>

#include "host/display.h"
#include "host/stage.h"

namespace host {

// Classic key codes.
namespace keys {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Shift = 16, Ctrl = 17, Alt = 18, Pause = 19, CapsLock = 20,
              Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, Insert = 45, Delete = 46, Digit0 = 48, A = 65, P = 80, Numpad0 = 96,
              F1 = 112;
}

// Classic key code of an SDL keycode (0 for a key without one).
int keyCodeFromSdl(int sdlKeycode);
// Character code a key press types with these SDL modifiers (0 for a key without a character).
int charCodeFromSdl(int sdlKeycode, int sdlMod);

class InputRouter {
 public:
  explicit InputRouter(Stage& stage) : stage_(stage) {}

  void pointerMove(double x, double y);
  void pointerDown();
  void pointerUp();
  void pointerDoubleClick();
  void keyDown(int keyCode, int charCode);
  void keyUp(int keyCode, int charCode);

  // The pointer target at a stage point, or null (nothing that listens is there).
  DisplayObject* targetAt(double x, double y) const;

 private:
  void dispatchPointer(EventType type);
  void dispatchChain(EventType type, DisplayObject* target, int keyCode, int charCode);
  void updateHover(DisplayObject* target);

  Stage& stage_;
  std::vector<std::weak_ptr<DisplayObject>> hover_;  // the chain under the pointer, target first
};

}  // namespace host
