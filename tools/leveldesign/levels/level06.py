"""Level 6 (1-6): a turning paddle throws the ball over a pit of lava onto a shelf.

The idea: the ball cannot climb to the shelf by itself, and grown where it sits it only meets the lava under
the slab above it. Grown once, it reaches into the sweep of the turning paddle beside it, which throws it up
onto the shelf; there it can grow into the band. Grown more before the throw, it is thrown into the lava.

- Finish height 192 (screen y 169; the band from 188.25 up); gold 15 s, silver 25 s. Six bodies; one free
  hinge with motor, two locked hinges.
- Ground id 1, the main piece: on the left a wall 10 wide up to 160 and a shelf sloping from 100 at the wall
  up to 110 at x 110, where a step 19 high (more than a small ball's radius) drops to a ledge that falls from
  91 to 85 at x 140 and is level at 85 to x 170; then a pit (x 170 to 300) with its floor at 20, and a
  plateau at 85 from x 300 to the right edge.
- Ground id 2, a slab floating above the ledge: x 145 to 185, heights 155 to 175.
- Hidden erasers: id 3, lava on the pit's floor (x 170 to 300, heights 15 to 30), locked to the world's
  ground at its middle; id 4, lava under the slab (x 145 to 185, heights 150 to 157), locked to the slab.
- Paddle id 5, wood, a bar 120 long and 10 thick centred on its free hinge to the world at (235, 105), the
  world first, with a motor of torque 100000 and speed 3: it turns clockwise on the screen, a turn about
  every 2.1 s, and sweeps a disc of radius 60 (its left half rising). The corners of the ledge (170, 85), of
  the plateau (300, 85) and of the slab (185, 155) lie 68, 68 and 71 from the hinge, outside the sweep.
- Ball id 6, 30 across, on the ledge at (159, 100): its nearest point lies 61 from the hinge, so the paddle
  just clears it; its top (115) lies 35 below the lava under the slab.
- How the pieces relate: grown once (40 across) the ball rises to a centre at 105 and its nearest point
  comes to 56 from the hinge, inside the sweep; the rising paddle throws it up and left (its top passing at
  most 153, under the slab's lava and left of it) over the step onto the shelf, down which it rolls to the
  wall and settles at x 30. There, grown to the cap, its top comes to about 195, in the band. A ball grown
  to 50 or 60 before the paddle comes is thrown into the slab's lava, and one grown in place to 70 touches
  it (its top at 155). A ball thrown short lands on the ledge and rolls back into the sweep. A tap while the
  paddle passes through the ball's place can throw it into the lava too.
"""

from leveldesign import Level

HINGE = (235, 105)

GROUND = [(0, 0), (480, 0), (480, 85), (300, 85), (300, 20), (170, 20), (170, 85), (140, 85), (110, 91), (110, 110),
          (10, 100), (10, 160), (0, 160)]


def build():
    lv = Level(6, finish=192, gold=15, silver=25)
    lv.ground(1, outline=GROUND, at=(0, 0))
    slab = lv.ground(2, outline=[(145, 155), (185, 155), (185, 175), (145, 175)], at=(165, 165))
    pit = lv.eraser(3, outline=[(170, 30), (300, 30), (300, 15), (170, 15)], at=(235, 22))
    ceiling = lv.eraser(4, outline=[(145, 157), (185, 157), (185, 150), (145, 150)], at=(165, 155))
    paddle = lv.wood(5, outline=[(175, 110), (295, 110), (295, 100), (175, 100)], at=HINGE)
    lv.ball(6, at=(159, 100), d=30)
    lv.lock(pit, None, at=(235, 22))
    lv.lock(ceiling, slab, at=(165, 155))
    lv.hinge(None, paddle, at=HINGE, motor=(3, 100000))
    return lv
