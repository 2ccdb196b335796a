"""Level 5 (1-5): three boxes stacked in a shaft lined with deadly strips.

- Finish height 263 (screen y 74; the band from 259.5 up); gold 10 s, silver 20 s. Six bodies; two
  locked hinges.
- Ground id 1, one piece: solid up to 240 across the whole field except a shaft 90 wide (x 205 to 295)
  whose floor lies at 85, 155 below the surface.
- Hidden erasers ids 2 and 3: strips 10 wide lining the shaft's walls from its floor to the surface
  (x 205 to 215 and x 285 to 295, heights 85 to 240), each locked to the world's ground at its middle
  (210, 160) and (290, 160). Between them the shaft is 70 wide (x 215 to 285).
- Three boxes stacked on the shaft's floor, centred at x 251, 1 right of the shaft's middle:
  - id 4, 40 wide and 30 high at the bottom (heights 85 to 115);
  - id 5, 40 x 40 in the middle (115 to 155);
  - id 6, 30 wide and 40 high on top (155 to 195).
- The two lower boxes stand 15 (16 and 14) from the strips, the top box 20 (21 and 19). A growing box
  lifts the boxes above it. A box centred at 251 touches the right-hand strip (x 285) when it is 68 wide;
  the two lower boxes are 70 wide after three taps, the top box after four, and die on the strip. The
  stack's top lies 45 below the surface and 64.5 below the band: two taps on each lower box and three on
  the top one lift it 70.
"""

from leveldesign import Level


def build():
    lv = Level(5, finish=263, gold=10, silver=20)
    lv.ground(1, outline=[(0, 0), (480, 0), (480, 240), (295, 240), (295, 85), (205, 85), (205, 240), (0, 240)],
              at=(0, 0))
    left = lv.eraser(2, outline=[(205, 240), (215, 240), (215, 85), (205, 85)], at=(210, 160))
    right = lv.eraser(3, outline=[(285, 240), (295, 240), (295, 85), (285, 85)], at=(290, 160))
    lv.box(4, at=(251, 100), size=(40, 30))
    lv.box(5, at=(251, 135), size=(40, 40))
    lv.box(6, at=(251, 175), size=(30, 40))
    lv.lock(left, None, at=(210, 160))
    lv.lock(right, None, at=(290, 160))
    return lv
