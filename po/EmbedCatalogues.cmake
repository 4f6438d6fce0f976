# Writes OUTPUT, a C++ source holding each of LANGUAGES' compiled catalogue (LOCALE_DIR/<language>/
# LC_MESSAGES/DOMAIN.mo) as bytes, found by EmbeddedCatalogue(language).
set(body "")
set(cases "")
foreach(language IN LISTS LANGUAGES)
    file(READ "${LOCALE_DIR}/${language}/LC_MESSAGES/${DOMAIN}.mo" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(MAKE_C_IDENTIFIER "${language}" name)
    string(APPEND body "const char Catalogue_${name}[] = {${bytes}};\n")
    string(APPEND cases "    if (language == \"${language}\") return {Catalogue_${name}, ${size}};\n")
endforeach()
file(WRITE "${OUTPUT}.new" "// Generated from the po/ folder's catalogues; do not edit.
#include \"EmbeddedCatalogues.h\"

namespace nixer {

namespace {

${body}
}  // namespace

std::string_view EmbeddedCatalogue(std::string_view language) {
${cases}    return {};
}

}  // namespace nixer
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
