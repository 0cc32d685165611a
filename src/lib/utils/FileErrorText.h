#pragma once

#include <string>

// What the program was doing when the system refused: a refusal of access, a missing file or a failing
// disk read as the act they stopped.
enum class FileAct { Write, Read };

// Why the system refused a file operation, in the user's words: a sentence for the common causes
// ("書き込む権限がありません。"), the system's own text for the others, empty for no error. The one
// wording of the system's causes: every message that says why a file could not be read, written, made
// or locked takes it from here.
std::string FileErrorText(int error, FileAct act = FileAct::Write);
