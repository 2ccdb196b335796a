#pragma once
#include "maps/Map.h"

// Level 29's document holder.
class Map29 : public Map {
public:
    Map29();
};
