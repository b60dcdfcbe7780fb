#pragma once
// The game's settings: the engine's settings.dat with the game's own version,
// its 71 default key bindings and the player name after the table.
//
// settings.dat of the game: the engine layout (version 35), then the 64-byte
// zero-terminated player name; 1,860 bytes with the default table.
#include <string>

#include "core/settings/Settings.h"

class CSarvokSettings : public CSettings {
public:
  static constexpr int kVersion = 35;
  static constexpr int kActionCount = 71;
  static constexpr size_t kPlayerNameSize = 64;

  // The engine's load; a name read from the file survives the merge of the
  // loaded table with the default bindings.
  void Load(RegistryRoot root, const char* keyPath) override;
  void SetDefaultBindings() override;
  int GetVersion() const override { return kVersion; }
  // Refuses (false, nothing changed) an image of another version or one
  // shorter than its table and name need.
  bool Deserialize(CByteReader& image) override;
  void Serialize(CByteWriter& out) const override;

  // At most 63 characters kept, so the stored name is always terminated.
  void SetPlayerName(const std::string& name);
  const std::string& GetPlayerName() const { return sPlayerName; }

  // The program's one game settings object.
  static CSarvokSettings& Get();

private:
  std::string sPlayerName;
  std::string sLoadedName;
  bool bNameLoaded = false;
};
