/*
 * Translates SDL keys into key and character codes, and routes pointer and key input through the
 * display tree. The two translations keep no state. Routing finds a target by searching the tree
 * front to back, then delivers one event along the target's parents up to the stage. A move also
 * compares the chain under the pointer with the one remembered in hover_ and sends roll-outs and
 * roll-overs before the move itself. Presses, releases and double-clicks read the position from
 * the stage, so a press at a new point needs a move first.
 */
#include "host/input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace host {

// ---------------------------------------------------------------- key codes

int keyCodeFromSdl(int k) {
  // Relies on SDL numbering its letters in sequence from lowercase a: SDLK_c is 2 past SDLK_a and
  // gives 67. Digits and F1 to F12 work the same way, so F5 gives 116.
  if (k >= SDLK_a && k <= SDLK_z) return 65 + (k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return 48 + (k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return 112 + (k - SDLK_F1);
  switch (k) {
    case SDLK_KP_0: return 96;
    case SDLK_KP_1: return 97;
    case SDLK_KP_2: return 98;
    case SDLK_KP_3: return 99;
    case SDLK_KP_4: return 100;
    case SDLK_KP_5: return 101;
    case SDLK_KP_6: return 102;
    case SDLK_KP_7: return 103;
    case SDLK_KP_8: return 104;
    case SDLK_KP_9: return 105;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    // Shares 13 with Return, so a listener cannot tell the two keys apart by key code.
    case SDLK_KP_ENTER: return 13;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN: return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT: return 18;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_NUMLOCKCLEAR: return 144;
    case SDLK_SCROLLLOCK: return 145;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: return 0;
  }
}

int charCodeFromSdl(int k, int mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  if (k >= SDLK_a && k <= SDLK_z) {
    // Shift and Caps Lock cancel each other: either one alone gives a capital, both together a
    // small letter.
    const bool upper = shift != ((mod & KMOD_CAPS) != 0);
    return (upper ? 'A' : 'a') + (k - SDLK_a);
  }
  // The string lists the shifted digits of a US keyboard in order from 0, so Shift with 2 picks
  // index 2, the @ sign.
  if (k >= SDLK_0 && k <= SDLK_9) return shift ? ")!@#$%^&*("[k - SDLK_0] : '0' + (k - SDLK_0);
  // SDL numbers keypad 1 to 9 in sequence but puts 0 after 9, so keypad 0 has its own case below.
  // Without Num Lock these keys type nothing.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return (mod & KMOD_NUM) ? '1' + (k - SDLK_KP_1) : 0;
  static const struct {
    int key;
    char plain, shifted;
  } punct[] = {{SDLK_SEMICOLON, ';', ':'}, {SDLK_EQUALS, '=', '+'},   {SDLK_COMMA, ',', '<'},
               {SDLK_MINUS, '-', '_'},     {SDLK_PERIOD, '.', '>'},   {SDLK_SLASH, '/', '?'},
               {SDLK_BACKQUOTE, '`', '~'}, {SDLK_LEFTBRACKET, '[', '{'}, {SDLK_BACKSLASH, '\\', '|'},
               {SDLK_RIGHTBRACKET, ']', '}'}, {SDLK_QUOTE, '\'', '"'}};
  for (const auto& p : punct)
    if (p.key == k) return shift ? p.shifted : p.plain;
  switch (k) {
    case SDLK_KP_0: return (mod & KMOD_NUM) ? '0' : 0;
    case SDLK_KP_PERIOD: return (mod & KMOD_NUM) ? '.' : 0;
    case SDLK_KP_MULTIPLY: return '*';
    case SDLK_KP_PLUS: return '+';
    case SDLK_KP_MINUS: return '-';
    case SDLK_KP_DIVIDE: return '/';
    case SDLK_SPACE: return ' ';
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_TAB: return 9;
    case SDLK_BACKSPACE: return 8;
    case SDLK_ESCAPE: return 27;
    case SDLK_DELETE: return 127;
    default: return 0;
  }
}

// ---------------------------------------------------------------- pointer targets

namespace {

bool isText(const DisplayObject* o) { return dynamic_cast<const TextField*>(o) != nullptr; }

// Depth-first search for the frontmost hit. toStage maps obj's own coordinates to the stage, and
// sp stays in stage coordinates throughout. A hidden object hides its whole subtree, while a
// container with mouseEnabled off still lets its children be found.
DisplayObject* findTarget(DisplayObject* obj, const Matrix& toStage, Point sp) {
  if (!obj->visible) return nullptr;
  if (const Container* c = obj->asContainer()) {
    const auto& kids = c->children();
    // Later children are drawn on top, so the search runs from last to first and the first hit
    // wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      DisplayObject* child = it->get();
      if (!child) continue;
      if (DisplayObject* t = findTarget(child, child->transform().then(toStage), sp)) return t;
    }
    // A container's own drawing is hit only when the container itself listens for the pointer.
    if (!obj->mouseEnabled || !obj->hasPointerListener() || obj->asStage()) return nullptr;
  } else if (isText(obj) || !obj->mouseEnabled || !obj->listensForPointerInChain()) {
    return nullptr;
  }
  // Hit testing works in the object's own coordinates, so the stage point is taken back through
  // the inverse matrix.
  Matrix inv = toStage;
  inv.invert();
  return obj->hitTestContent(inv.transformPoint(sp)) ? obj : nullptr;
}

}  // namespace

DisplayObject* InputRouter::targetAt(double x, double y) const {
  return findTarget(&stage_, Matrix::identity(), {x, y});
}

// Delivers one event to the target and then to each parent; a null target means the stage alone.
// Every receiver sees the same target and the target's local coordinates, not its own.
void InputRouter::dispatchChain(EventType type, DisplayObject* target, int keyCode, int charCode) {
  // The path is fixed before delivery, and held, so listeners may remove or hide objects on it.
  std::vector<std::shared_ptr<DisplayObject>> path;
  DisplayObject* origin = target ? target : &stage_;
  for (DisplayObject* o = origin; o; o = o->parent()) path.push_back(o->shared_from_this());
  // A target detached by an earlier listener has a parent chain that no longer ends at the stage;
  // the stage is added so that its listeners still get the event.
  if (path.back().get() != &stage_) path.push_back(stage_.shared_from_this());

  Event e;
  e.type = type;
  e.target = origin;
  e.stageX = stage_.mouseX();
  e.stageY = stage_.mouseY();
  const Point local = origin->globalToLocal({e.stageX, e.stageY});
  e.localX = local.x;
  e.localY = local.y;
  e.keyCode = keyCode;
  e.charCode = charCode;
  for (auto& o : path) {
    e.target = origin;
    o->dispatchEvent(e);
  }
}

// Sends roll events only for the difference between the old and new chains. Moving from child B to
// child C of the same parent sends a RollOut to B and a RollOver to C, and nothing to the parent.
// A null target rolls out of everything remembered.
void InputRouter::updateHover(DisplayObject* target) {
  std::vector<std::shared_ptr<DisplayObject>> now;
  for (DisplayObject* o = target; o && !o->asStage(); o = o->parent()) now.push_back(o->shared_from_this());
  std::vector<std::shared_ptr<DisplayObject>> before;
  // Objects destroyed since the last move no longer lock and get no RollOut.
  for (auto& w : hover_)
    if (auto o = w.lock()) before.push_back(o);

  auto in = [](const std::vector<std::shared_ptr<DisplayObject>>& v, const DisplayObject* o) {
    return std::any_of(v.begin(), v.end(), [o](const auto& p) { return p.get() == o; });
  };
  // hover_ is replaced before any listener runs, so a pointer move made from inside a listener
  // compares against the new chain. The local lists keep the objects alive during delivery.
  hover_.clear();
  for (auto& o : now) hover_.push_back(o);

  Event e;
  e.stageX = stage_.mouseX();
  e.stageY = stage_.mouseY();
  for (auto& o : before) {
    if (in(now, o.get())) continue;
    e.type = EventType::RollOut;
    e.target = o.get();
    const Point l = o->globalToLocal({e.stageX, e.stageY});
    e.localX = l.x;
    e.localY = l.y;
    o->dispatchEvent(e);
  }
  for (auto it = now.rbegin(); it != now.rend(); ++it) {  // outermost first
    auto& o = *it;
    if (in(before, o.get())) continue;
    e.type = EventType::RollOver;
    e.target = o.get();
    const Point l = o->globalToLocal({e.stageX, e.stageY});
    e.localX = l.x;
    e.localY = l.y;
    o->dispatchEvent(e);
  }
}

void InputRouter::dispatchPointer(EventType type) {
  DisplayObject* t = targetAt(stage_.mouseX(), stage_.mouseY());
  dispatchChain(type, t, 0, 0);
}

void InputRouter::pointerMove(double x, double y) {
  // Stored first, because updateHover and dispatchChain read the pointer position back from the
  // stage.
  stage_.setMousePosition(x, y);
  DisplayObject* t = targetAt(x, y);
  // Keeps the target alive while roll listeners run, as they may drop the last other reference to
  // it.
  std::shared_ptr<DisplayObject> hold = t ? t->shared_from_this() : nullptr;
  updateHover(t);
  // The target may have been removed by an over/out listener; deliver the move all the same.
  dispatchChain(EventType::MouseMove, hold.get(), 0, 0);
}

void InputRouter::pointerDown() { dispatchPointer(EventType::MouseDown); }
void InputRouter::pointerUp() { dispatchPointer(EventType::MouseUp); }
void InputRouter::pointerDoubleClick() {
  if (stage_.doubleClickEnabled) dispatchPointer(EventType::DoubleClick);
}

void InputRouter::keyDown(int keyCode, int charCode) {
  auto focus = stage_.focus.lock();
  // A focused object that has left this stage is ignored, and the key goes to the stage instead.
  DisplayObject* t = focus && focus->stage() == &stage_ ? focus.get() : nullptr;
  dispatchChain(EventType::KeyDown, t, keyCode, charCode);
}

void InputRouter::keyUp(int keyCode, int charCode) {
  auto focus = stage_.focus.lock();
  DisplayObject* t = focus && focus->stage() == &stage_ ? focus.get() : nullptr;
  dispatchChain(EventType::KeyUp, t, keyCode, charCode);
}

}  // namespace host
