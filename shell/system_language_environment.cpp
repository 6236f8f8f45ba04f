// The start-up language of the desktop programs: the environment's, as gettext reads it.
#include <cstdlib>

#include "catalogue_source.h"
#include "translation.h"

std::string systemLanguage() {
    return languageFromEnvironment([](const char* name) -> const char* { return std::getenv(name); });
}
