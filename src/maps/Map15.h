#pragma once
#include "maps/Map.h"

// Level 15's document holder.
class Map15 : public Map {
public:
    Map15();
};
