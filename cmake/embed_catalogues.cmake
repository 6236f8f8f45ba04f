# cmake -P script: writes OUTPUT, a C++ file holding each compiled catalogue of CATALOGUES (a list of
# gettext-name=path.mo) as bytes, and compiledCatalogue() finding them by BCP 47 tag.
set(arrays "")
set(entries "")
foreach(catalogue ${CATALOGUES})
  string(REPLACE "=" ";" catalogue "${catalogue}")
  list(GET catalogue 0 name)
  list(GET catalogue 1 path)
  string(REPLACE "_" "-" tag "${name}")
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){32})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char catalogue_${name}[${size}] = {\n    ${bytes}};\n")
  string(APPEND entries "    {\"${tag}\", catalogue_${name}, sizeof catalogue_${name}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Written by the build from the compiled PO files (cmake/embed_catalogues.cmake); do not edit.
#include \"catalogue_source.h\"

namespace {
${arrays}
struct Entry {
    const char* tag;
    const unsigned char* bytes;
    std::size_t size;
};
const Entry catalogues[] = {
${entries}};
}  // namespace

CompiledCatalogue compiledCatalogue(const std::string& tag) {
    for (const Entry& entry : catalogues) {
        if (tag == entry.tag) {
            return {entry.bytes, entry.size};
        }
    }
    return {nullptr, 0};
}
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
