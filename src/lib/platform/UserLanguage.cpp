#include "UserLanguage.h"

#include <clocale>
#include <libintl.h>

namespace {

// The C library's domain, looked for where no catalogue is.
constexpr const char* kLibcDomain = "libc";
constexpr const char* kNoCatalogues = "/dev/null";

} // namespace

void TakeUserLanguage()
{
    // GTK's start would take every category from the environment; wx keeps it from doing so, and the
    // messages are the one category taken here.
    if (std::setlocale(LC_MESSAGES, "") == nullptr)
        return;
    bindtextdomain(kLibcDomain, kNoCatalogues);
}
