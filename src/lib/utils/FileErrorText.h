#pragma once

#include <string>

// Why the system refused a file operation, in the user's words: a sentence for the common causes
// ("書き込む権限がありません。"), the system's own text for the others, empty for no error.
std::string FileErrorText(int error);
