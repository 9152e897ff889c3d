#pragma once
#include "engine/core/Component.h"

namespace kit {

class KitPatrolRoute;

// An enemy's behaviour: it patrols its route until it notices the player.
class KitNpc : public engine::Component {
public:
    KitPatrolRoute* patrolRoute = nullptr;
    void SetPatrolRoute(KitPatrolRoute* route) { patrolRoute = route; }
};

}  // namespace kit
