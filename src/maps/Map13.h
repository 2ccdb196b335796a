#pragma once
#include "maps/Map.h"

// Level 13's document holder.
class Map13 : public Map {
public:
    Map13();
};
