"""Level 14 (1-14): the locked frame over the void, the two troughs and the tray on their rims.

- Finish height 247 (screen y 95, which puts the band's centre at 247.5; band from 243.75 up); gold 20 s,
  silver 30 s. Twelve bodies; four free hinges, one with a motor, and four locked hinges.
- Ground 1 (isStatic 3), from x 250 to the right edge, up from the baseline: a post x 250 to 260, its top
  slanting from 40 to 45; the left trough, floor at 10, x 260 to 345 (85 wide); a pillar x 345 to 365 up to
  100, widened 10 to the left into a cap (x 335 to 365), the overhang's underside from (345, 95) to
  (335, 100); the right trough, floor at 10, x 365 to 460 (95 wide); a wall x 460 to 480 up to 100. No
  ground left of x 250.
- Wood 12, the lid, a bar 35 x 5 (x 305 to 340, heights 40 to 45) on the left-trough box, on a free hinge to
  the world at (308, 44), the world first, motor speed 1, torque 100000: it turns clockwise, pressing its
  right end down onto the box.
- Wood 10, the lever, x 225 to 340: its underside straight from (225, 40) to (340, 55); its upper side from
  (230, 45) to (265, 50) and from (270, 55) to (340, 60), with pegs at x 225 to 230 (top 55) and 265 to 270
  (top 60). On a free hinge to the world at (330, 56), 10 from its right end; its underside passes the
  post's corner (260, 45) at 44.6 and the lid at 5.4 (x 305) to 10 (x 340).
- Wood 5 (isStatic 1), the link, a thin bar rising to the right: its lower end cut slant from (159, 15) to
  (154, 20), its upper end square from (229, 40) to (229, 45). Its upper end on a free hinge to the lever's
  left end at (228, 41), the lever first; its lower end locked into the big box at (157, 18).
- Wood 29, the tray, a plank 120 x 5 (x 348 to 468, heights 190 to 195) with pegs 5 wide hanging 10 below it
  (x 368 to 373 and 453 to 458), a small wedge on its left end rising to 200 at x 368 and a lip x 463 to 468
  rising to 205. No hinge: it drops when play starts and comes to lie across the trough's rims (the cap
  and the right wall, both at 100), its pegs 3 and 2 inside the trough's walls.
- Wood 8, the plank, 120 x 12 (x 23 to 143, heights 204 to 216), on a free hinge to the world at
  (134, 211), 9 from its right end, the world first; ball 7 locked onto its left end at (30, 209).
- Ball 7, 30 across, at (24, 201): plank and ball swing as a pendulum with an arm of about 110, starting 10
  below the hinge's height on the left.
- Boxes 20 and 22, 30 x 30, above the right trough, centred at x 412 (32 from the pillar, 33 from the right
  wall), at heights 90 to 120 and 149 to 179, on nothing.
- Box 3 (isStatic 3), the big box, 80 x 40, centred at (121, 33) (x 81 to 161, heights 13 to 53), locked to
  the world at (121, 31), the world first, with no ground below it.
- Box 14, 30 x 30, on the left trough's floor at x 307 to 337 (centre (322, 25)), under the lid.
- Eraser 16, hidden (isStatic 2): a thin right triangle at the pillar's foot, base x 340 to 350 at 5, top
  corner (350, 35), locked to the ground at (349, 9), the ground first. Only a sliver shows, rising from
  the floor at x 341.7 to the pillar's face at 20; box 14's right side is 4.7 from its foot.
- Relations: while both locks hold, big box, link and lever are one rigid frame and the lever cannot turn.
  Growing the big box undoes both locks: it falls out of play, the lever stays on its hinge and on the
  post, the link hanging from it. It grows once only (its width then at the cap, about 90 x 50). Box 14,
  10 wider, reaches the spike. The right trough takes boxes up to the cap. The pendulum's lowest point is
  about 32 above the big box's top; a ball that grows comes off the plank. The ball's top lies 27.75 below
  the band at the start, the tray's lip, as placed, 38.75 below it.
"""

from leveldesign import Level


def build():
    lv = Level(14, finish=247, gold=20, silver=30)
    ground = lv.ground(1, static=3, outline=[(250, 0), (480, 0), (480, 100), (460, 100), (460, 10), (365, 10),
                                             (365, 100), (335, 100), (345, 95), (345, 10), (260, 10), (260, 45),
                                             (250, 40)])
    big = lv.box(3, at=(121, 33), size=(80, 40), static=3)
    link = lv.wood(5, static=1, outline=[(159, 15), (229, 40), (229, 45), (154, 20)])
    ball = lv.ball(7, at=(24, 201), d=30)
    plank = lv.wood(8, outline=[(23, 204), (143, 204), (143, 216), (23, 216)])
    lever = lv.wood(10, outline=[(225, 40), (340, 55), (340, 60), (270, 55), (270, 60), (265, 60), (265, 50),
                                 (230, 45), (230, 55), (225, 55)])
    lid = lv.wood(12, outline=[(305, 40), (340, 40), (340, 45), (305, 45)])
    lv.box(14, at=(322, 25), size=(30, 30))
    spike = lv.eraser(16, static=2, outline=[(340, 5), (350, 5), (350, 35)])
    lv.box(20, at=(412, 105), size=(30, 30))
    lv.box(22, at=(412, 164), size=(30, 30))
    lv.wood(29, outline=[(348, 190), (368, 190), (368, 180), (373, 180), (373, 190), (453, 190), (453, 180),
                         (458, 180), (458, 190), (468, 190), (468, 205), (463, 205), (463, 195), (368, 195),
                         (368, 200), (348, 195)])
    lv.hinge(None, lid, at=(308, 44), motor=(1, 100000))
    lv.hinge(None, lever, at=(330, 56))
    lv.hinge(lever, link, at=(228, 41))
    lv.hinge(None, plank, at=(134, 211))
    lv.lock(big, link, at=(157, 18))
    lv.lock(None, big, at=(121, 31))
    lv.lock(plank, ball, at=(30, 209))
    lv.lock(ground, spike, at=(349, 9))
    return lv
