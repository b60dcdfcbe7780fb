#pragma once
// The figures of an item as the armory's information popup and the
// equipping screen show them.
#include <string>

class CSarvokEquipmentInfo;

namespace ItemTexts {

// "S ", "M ", "L " for the small, medium and large bits, or "None".
std::string ShieldsAllowed(int mask);
// "Small", "Medium" or "Large" by the size bit; "Unknown" for any other.
const char* ShieldClass(int shieldType);
// The armory's popup: the name, then damage and special attacks, or the
// block figures, or the resistances.
std::string PopupText(const CSarvokEquipmentInfo* item);
// The equipping screen's figures of the selected item.
std::string FiguresText(const CSarvokEquipmentInfo* item);

}  // namespace ItemTexts
