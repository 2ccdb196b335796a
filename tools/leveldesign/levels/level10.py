"""Level 10 (1-10): the cart against the tall box, the hole and the pole that tips onto it.

- Finish height 217 (screen y 135; band from 213.75 up); gold 25 s, silver 35 s. Seventeen bodies: three
  boxes and three balls, six ground pieces, two erasers (one hidden), three wood pieces; two free hinges
  with motors, two without, two locked hinges.
- Ground 1, the left floor, x 0 to 190: a wall 15 wide at the left edge up to 115, its top falling to 110 at
  its inner side; the floor's top at 15 from x 15 to 160 with a stop 5 x 5 on it (x 125 to 130, top 20);
  a step down at x 160 to 5, running on to x 190. Between x 190 and 215 a hole 25 wide with no floor.
- Ground 2, the right ground, x 215 to 480: floor at 5 to x 225; a ramp rising 50 over 115 (23.5 degrees)
  to 55 at x 340; a sheer drop into the trough, 100 wide, floor at 15 (x 340 to 440); the right block's face
  at x 440 up to 105, its top climbing to 140 at x 475; a post 5 wide along the right edge up to 215 (inner
  side) and 220 (edge).
- Ground 3, the long wedge: as it lies, a triangle from its thick left end (lower corner (94, 136), upper
  corner (102.5, 146.5)) to its point near (345.2, 119.1); its underside falls 17 over 251 (3.9 degrees).
  Its outline is given unturned about (94, 136) and turned 3 degrees counter-clockwise (stored as -357).
- Ground 6, the crowned post: x 100 to 110 from 140 (inside the wedge's thick end) up to 195, carrying four
  spikes spread from x 85 to 125; the outer tips at (85, 212) and (125, 212), the two upper tips at
  (95, 225) and (115, 225), through the band.
- Ground 7 and 10, small blocks 5 x 10: x 127 to 132, heights 83 to 93; x 202 to 207, heights 198 to 208.
- The cart: wood 84, a block 65 x 30 (x 21 to 86, heights 27 to 57), on ball 9 (centre (32, 30)) and ball 8
  (centre (77, 30)), both 30 across and standing on the floor at 15. Ball 9's hinge at its centre, ball 9
  first, the block second, motor speed -3, torque 200000: ball 9 turns clockwise and drives the cart right
  from the first play frame. Ball 8 on a free hinge without motor at (78, 30), 1 right of its centre.
  Ball 55, 30 across, centre (56, 56), on a hinge at its centre on the block's top edge, ball 55 first,
  motor speed 11, torque 200000: it spins counter-clockwise against the block, its upper half above it.
- Eraser 25, hidden (isStatic 2): a triangle of size 30 pointing up at (72, 100) (base at 85 from x 57 to
  87, tip at 115), locked to the world at (76, 98); its base lies 14 above ball 55's top (71).
- Box 56, 30 x 80, on the floor at x 95 to 125 (centre (110, 55)): 3 right of ball 8, 9 right of the block;
  its foot touches the stop, its right side lies 2 left of the lower small block (x 127, heights 83 to 93).
- Box 5, 40 x 30, over the hole at x 185 to 225, heights 6 to 36 (centre (205, 21)), 1 above the floors at
  5 on both sides.
- Wood 4, the pole, a plank 80 x 10 about (237, 51) turned 80 degrees clockwise: its foot at x 239 to 249,
  heights 10.7 to 12.5, its top at x 225 to 235, heights 89.5 to 91.3. A free hinge without motor at
  (243, 12), the right ground first, joins its foot to the ramp (which it overlaps; joined bodies do not
  collide).
- Eraser 77, drawn (isStatic 0): a triangle of size 20 at (225, 53) turned 100 degrees counter-clockwise
  (stored as -260), its base inside the pole, its point out of the pole's left face at (215.1, 51.3); locked
  to the pole at (232, 56). Pole and spike weigh left of the hinge: the pole tips left until, about 19
  degrees over, it leans on box 5's upper right corner (225, 36), the spike's point a few pixels above box
  5's top.
- The trough: box 49, 30 x 30, on its floor at x 372 to 402 (centre (387, 30)); wood 73, a plank 95 x 10,
  lies on it at heights 45 to 55 from x 345 to 440, 5 from the drop (top 55, level with the plank's top).
- Relations: box 56 grows once only (to about 40 x 90; then its height is at the cap); grown, it is pushed
  3 left by the stop and the small block, onto the corner of eraser 25's base, and dies, which opens the
  way for the cart. Box 5 would grow five times, to about 90 x 80, but the spike, 15 above it even before
  the pole tips, kills it at its third growth; the pole then falls across the hole. A ball that grows comes
  off its hinge, so ball 9's first growth leaves the cart without its drive. Above the trough nothing lies below the band, 168.75 above box 49's top.
"""

from leveldesign import Level


def build():
    lv = Level(10, finish=217, gold=25, silver=35)
    lv.ground(1, outline=[(0, 0), (190, 0), (190, 5), (160, 5), (160, 15), (130, 15), (130, 20), (125, 20),
                          (125, 15), (15, 15), (15, 110), (0, 115)])
    right = lv.ground(2, outline=[(215, 0), (480, 0), (480, 220), (475, 215), (475, 140), (440, 105), (440, 15),
                                  (340, 15), (340, 55), (225, 5), (215, 5)])
    lv.ground(3, at=(94, 136), outline=[(0, 0), (250, -30), (10, 10)], relative=True, angle=-357)
    lv.ground(6, outline=[(100, 140), (110, 140), (110, 195), (125, 212), (113, 203), (115, 225), (105, 206),
                          (95, 225), (97, 203), (85, 212), (100, 195)])
    lv.ground(7, outline=[(127, 83), (132, 83), (132, 93), (127, 93)])
    lv.ground(10, outline=[(202, 198), (207, 198), (207, 208), (202, 208)])
    pole = lv.wood(4, at=(237, 51), outline=[(-40, -5), (40, -5), (40, 5), (-40, 5)], relative=True, angle=-80)
    lv.box(5, at=(205, 21), size=(40, 30))
    ball8 = lv.ball(8, at=(77, 30), d=30)
    ball9 = lv.ball(9, at=(32, 30), d=30)
    spike_above = lv.eraser(25, triangle=30, at=(72, 100), static=2)
    lv.box(49, at=(387, 30), size=(30, 30))
    ball55 = lv.ball(55, at=(56, 56), d=30)
    lv.box(56, at=(110, 55), size=(30, 80))
    lv.wood(73, outline=[(345, 45), (440, 45), (440, 55), (345, 55)])
    spike = lv.eraser(77, hidden=False, triangle=20, at=(225, 53), angle=-260)
    cart = lv.wood(84, outline=[(21, 27), (86, 27), (86, 57), (21, 57)])
    lv.hinge(ball9, cart, at=(32, 30), motor=(-3, 200000))
    lv.hinge(ball8, cart, at=(78, 30))
    lv.hinge(ball55, cart, at=(56, 56), motor=(11, 200000))
    lv.lock(None, spike_above, at=(76, 98))
    lv.hinge(right, pole, at=(243, 12))
    lv.lock(pole, spike, at=(232, 56))
    return lv
