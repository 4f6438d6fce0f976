# Builds one entry point: the template with the logic source in place of its marker.
# Variables: NIXER_LOGIC, NIXER_TEMPLATE, NIXER_OUTPUT.
file(READ "${NIXER_LOGIC}" logic)
file(READ "${NIXER_TEMPLATE}" entry)
string(REPLACE "@NIXER_EXTENSION_LOGIC@" "${logic}" entry "${entry}")
file(WRITE "${NIXER_OUTPUT}.part" "${entry}")
file(RENAME "${NIXER_OUTPUT}.part" "${NIXER_OUTPUT}")
