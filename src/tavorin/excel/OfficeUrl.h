#pragma once

#include <string>

// The office takes documents and profile folders as file URLs. Paths are UTF-8; every byte
// outside the unreserved set is percent-encoded so that blanks, "#", "%" and Japanese names
// survive the trip. A relative path is made absolute against the current folder first.
std::string FileUrlFromPath(const std::string& path);

// The local path of a "file://" URL (percent-encoding undone); empty for any other text.
std::string PathFromFileUrl(const std::string& url);
