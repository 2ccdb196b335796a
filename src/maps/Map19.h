#pragma once
#include "maps/Map.h"

// Level 19's document holder.
class Map19 : public Map {
public:
    Map19();
};
