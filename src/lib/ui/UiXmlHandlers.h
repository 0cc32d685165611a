#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Lets layouts name the system's own controls as object classes ("CSCheckBtn", "CSCombBox",
// "CSEditInt", "CSEditUInt", "CSEditStr", "CSEditBase" with an optional <rule>,
// "CCheckListBoxEx"). Call once after the standard handlers are added; later calls do nothing.
void RegisterUiXmlHandlers();

// Loads every layout file (*.xrc) of the folder, the handlers above included; the files that
// could not be loaded. A missing folder loads nothing.
std::vector<std::string> LoadLayoutFolder(const std::filesystem::path& folder);
