#pragma once
#include "maps/Map.h"

// Level 26's document holder.
class Map26 : public Map {
public:
    Map26();
};
