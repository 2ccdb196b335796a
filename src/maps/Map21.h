#pragma once
#include "maps/Map.h"

// Level 21's document holder.
class Map21 : public Map {
public:
    Map21();
};
