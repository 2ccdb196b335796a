#pragma once
#include "maps/Map.h"

// Level 9's document holder.
class Map9 : public Map {
public:
    Map9();
};
