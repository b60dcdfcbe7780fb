#pragma once
// The per-user store that takes the place of the system registry: one text
// file under the user's config folder holding "key path\value=data" lines.
#include <string>
#include <string_view>

namespace plat {

// The store's file (tests point it elsewhere). Default:
// <user config dir>/sarvok/registry.txt
void SetRegistryFile(std::string_view path);
std::string GetRegistryFile();

bool RegistrySetString(std::string_view keyPath, std::string_view valueName, std::string_view value);
bool RegistryGetString(std::string_view keyPath, std::string_view valueName, std::string& value);
// Removes one value; false when it is not there or the store cannot be
// rewritten (the other values stay as they were).
bool RegistryDeleteValue(std::string_view keyPath, std::string_view valueName);

}  // namespace plat
