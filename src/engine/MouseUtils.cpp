/*
 * Keeps up to two picked Box2D bodies and finds the actor both are jointed to, and separately
 * lists bodies whose costume covers a point. setTagret fills the slots that isJoint reads until
 * clearTagret empties them; the point search uses neither.
 */
#include "engine/MouseUtils.h"

#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "host/display.h"

Actor* MouseUtils::isJoint() const {
    if (target == nullptr || target2 == nullptr) return nullptr;
    for (b2JointEdge* e1 = target->GetJointList(); e1 != nullptr; e1 = e1->next)
        for (b2JointEdge* e2 = target2->GetJointList(); e2 != nullptr; e2 = e2->next)
            if (e1->other == e2->other) return Actor::fromBody(e1->other);
    return nullptr;
}

void MouseUtils::setTagret(b2Body* body) {
    // The first pick stays until clearTagret, while a later different body replaces the second:
    // picking A, B, C leaves A and C.
    if (target == nullptr) target = body;
    else if (body != target) target2 = body;
}

void MouseUtils::clearTagret() {
    target = nullptr;
    target2 = nullptr;
}

std::vector<b2Body*> MouseUtils::getBodyAtMouseInCostume(double x, double y) const {
    std::vector<b2Body*> list;
    CActorManager* mgr = Defs::actorManager;
    if (mgr == nullptr) return list;
    for (Actor* a : mgr->actorsAll) {
        if (a == nullptr || !a->costume || a->body == nullptr) continue;
        if (!a->costume->hitTestPoint(x, y, true)) continue;
        list.push_back(a->body);
        a->getJointsBodys(list);
    }
    return list;
}
