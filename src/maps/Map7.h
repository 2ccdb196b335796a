#pragma once
#include "maps/Map.h"

// Level 7's document holder.
class Map7 : public Map {
public:
    Map7();
};
