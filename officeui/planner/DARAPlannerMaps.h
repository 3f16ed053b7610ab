// Maps that own the objects their values point to.
#pragma once

#include "classlib/Afx.h"

// Deletes every value of the map, then empties it.
template <class Map>
void DARADeleteMapValues(Map& map)
{
    for (POSITION pos = map.GetStartPosition(); pos;) {
        typename Map::BaseKey key;
        typename Map::BaseValue value;
        map.GetNextAssoc(pos, key, value);
        delete value;
    }
    map.RemoveAll();
}
