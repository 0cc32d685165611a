#pragma once

// Layout files are parsed when a window first asks for one of their layouts, not all at start:
// parsing every file cost the start more than the main window's own layouts. A folder is indexed
// by reading its files' texts for the names of their top-level objects; the first window asking
// for a name loads its file into the toolkit's resources, once.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The names of the objects directly under a layout file's root, in order (comments skipped).
std::vector<std::string> TopLevelLayoutNames(std::string_view xrcText);

// Indexes every layout file (*.xrc) of the folder, the handlers of UiXmlHandlers.h included; the
// files that could not be read. A missing folder indexes nothing. A name already indexed keeps its file.
std::vector<std::string> IndexLayoutFolder(const std::filesystem::path& folder);

// Makes the layout `name` ready to be loaded: its indexed file is loaded if it was not yet. False
// only when the file failed to load; a name not indexed is left to the resources as they are.
bool PrepareLayout(const std::string& name);

// Whether the indexed file holding `name` has been loaded (false for a name not indexed).
bool IsLayoutFileLoaded(const std::string& name);
