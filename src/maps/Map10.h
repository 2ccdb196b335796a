#pragma once
#include "maps/Map.h"

// Level 10's document holder.
class Map10 : public Map {
public:
    Map10();
};
