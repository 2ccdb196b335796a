#pragma once
#include "maps/Map.h"

// Level 5's document holder.
class Map5 : public Map {
public:
    Map5();
};
