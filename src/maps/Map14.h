#pragma once
#include "maps/Map.h"

// Level 14's document holder.
class Map14 : public Map {
public:
    Map14();
};
