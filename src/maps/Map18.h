#pragma once
#include "maps/Map.h"

// Level 18's document holder.
class Map18 : public Map {
public:
    Map18();
};
