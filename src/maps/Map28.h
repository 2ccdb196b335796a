#pragma once
#include "maps/Map.h"

// Level 28's document holder.
class Map28 : public Map {
public:
    Map28();
};
