#pragma once
// The screens' decor animation, one frame at a time: pictures that sway between two angles and eyes that
// blink now and then (the menu and the level-finish dialog share it).
class Panel;

namespace decor {

// Turns the picture by `step` degrees a frame toward `upper` while `up` is set, else toward `lower`; `up`
// flips when the bound is reached.
void sway(Panel* picture, bool& up, double upper, double lower, double step);

// An eye's overlay (the eye shut): while the eye is open, after `openDelay` seconds it closes for
// `closeDelay` seconds and a new open delay of 1 to 3 seconds is drawn. Only the overlay's picture's
// visibility changes; the panel stays shown.
void blink(Panel* overlay, double& timer, double& openDelay, bool& isOpen, double closeDelay);

}  // namespace decor
