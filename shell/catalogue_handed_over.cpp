// The browser's catalogues: the module carries none, so that an English page loads nothing more. The
// page fetches the chosen language's compiled catalogue and hands its bytes over before it starts the
// program, with modlab_use_catalogue; without it the program is English.
#include "catalogue_source.h"
#include "translation.h"

CompiledCatalogue compiledCatalogue(const std::string&) {
    return {nullptr, 0};
}

std::string systemLanguage() {
    return "en";
}

// Called by the page (exported from the module): `tag` a BCP 47 tag of ours, `bytes` the .mo file. The
// bytes are copied. Returns 1 when the catalogue is in use, 0 when the program stays English.
extern "C" int modlab_use_catalogue(const char* tag, const unsigned char* bytes, int size) {
    return useCatalogue(tag, bytes, size > 0 ? static_cast<std::size_t>(size) : 0) ? 1 : 0;
}
