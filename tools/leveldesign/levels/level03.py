"""Level 3 (1-3): a seesaw with a ball in a cup on its long arm and a box on its short one.

The idea: the ball cannot lift itself. Growing it where it starts only presses its end harder on the post;
growing the box on the other arm turns the seesaw over and lifts the ball toward the band. The ball may then
grow, as long as the box's arm stays the heavier: a ball grown on a light box turns the seesaw back and its
end falls onto the post again, out of reach of the band.

- Finish height 217 (screen y 135; the band from 213.75 up); gold 15 s, silver 25 s. Six bodies; one free
  hinge without motor.
- Ground id 1, one piece: a floor at 20 across the field; a block under the seesaw's short end (x 120 to
  150, up to 75), on which that end comes to rest when the seesaw turns over (about 14 degrees); a fulcrum
  under the hinge (x 205 to 235 at the floor, its flat top x 215 to 225 at 88, 12 below the hinge, clear of
  the turning plank); and a post under the long end (x 365 to 385, up to 95), on which that end rests at the
  start.
- Hidden erasers ids 2 and 3: lava lying on the floor at both ends of the field (x 0 to 60 and x 420 to
  480, heights 15 to 25, dipping 5 into the floor), each locked to the world's ground at its middle, for
  whatever the seesaw throws off.
- Seesaw id 4, wood, 9 points: a plank 250 long and 10 thick (x 135 to 385, heights 95 to 105) on a free
  hinge to the world at (220, 100): its short arm 85, its long arm 165. At the long arm's end a lip (x 380
  to 385, up to 130) and a spike 20 high at x 326 to 336 make a cup that holds the ball through the turn.
- Box id 5, 30 x 30, at the short arm's end: centre (150, 120), 70 from the hinge.
- Ball id 6, 40 across, in the cup: centre (360, 125), 140 from the hinge, touching the lip; its top at 145.
- How the pieces relate: the long arm, with the ball and the plank's own weight, is the heavier side until
  the box is about 70 wide. Turned over, the cup lies about 30 higher and the ball rolls against the spike,
  about 120 from the hinge. With the box at the cap a ball grown to 70 reaches the band (its top about 217)
  and the seesaw holds; a ball 80 outweighs the box but turns the seesaw back so slowly that it still wins,
  while a ball 90 turns it back within two seconds and the box slides off into the lava. With the box only 70 wide a ball 70
  turns the seesaw back and lies below the band (its top about 188). A ball grown while it swings up is
  thrown off, and a ball grown to 70 before the box is too heavy for the box at the cap to lift. Growing only
  the ball (a ball 90 on the post's end tops out at 210) or only the box (the raised ball's top at 175) never
  reaches the band.
"""

from leveldesign import Level

GROUND = [(0, 0), (480, 0), (480, 20), (385, 20), (385, 95), (365, 95), (365, 20), (235, 20), (225, 88),
          (215, 88), (205, 20), (150, 20), (150, 75), (120, 75), (120, 20), (0, 20)]
SEESAW = [(135, 95), (385, 95), (385, 130), (380, 130), (380, 105), (336, 105), (331, 125), (326, 105), (135, 105)]


def build():
    lv = Level(3, finish=217, gold=15, silver=25)
    lv.ground(1, outline=GROUND, at=(0, 0))
    left = lv.eraser(2, outline=[(0, 25), (60, 25), (60, 15), (0, 15)], at=(30, 20))
    right = lv.eraser(3, outline=[(420, 25), (480, 25), (480, 15), (420, 15)], at=(450, 20))
    seesaw = lv.wood(4, outline=SEESAW, at=(220, 100))
    lv.box(5, at=(150, 120), size=(30, 30))
    lv.ball(6, at=(360, 125), d=40)
    lv.lock(left, None, at=(30, 20))
    lv.lock(right, None, at=(450, 20))
    lv.hinge(None, seesaw, at=(220, 100))
    return lv
