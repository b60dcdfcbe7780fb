#pragma once
// The item types of the level by type number. The registry owns its items:
// clearing it deletes them. The level loader clears it and registers the
// game's types before every level; the world's reset clears it too.
#include <cstddef>

class CItem;

// Types travel as one byte on the wire, 0xFF meaning "none".
constexpr int kMaxItemTypes = 255;

// Stores the item at the index (slots below it that were never filled stay
// empty) and tells it its type number; an item held there before is not
// deleted. Returns the item, or null (logged) for an index outside 0..254 or
// a null item, which the caller keeps.
CItem* RegisterItemType(int index, CItem* item);
// Deletes every registered item, then empties the registry.
void ClearItemTypeRegistry();
// Null beyond the registry and for an empty slot.
CItem* GetItemType(int index);
// Slots, empty ones included.
size_t GetItemTypeCount();
