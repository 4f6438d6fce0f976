#!/bin/sh
# An exception that escapes every handler, under Wine in the tests' prefix:
#   EscapedExceptionTest.sh THROWING_EXE NIXER_EXE NIXER_COM
# The programs' own terminate handler writes the exception's message to standard error and ends
# the program abnormally; and libstdc++'s verbose handler, with the demangler it brings along, is
# linked into neither Nixer.exe nor Nixer.com.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }

raw=$(/usr/bin/wine "$1" 2>&1 >/dev/null)
status=$?
# The C run-time writes text streams with CR LF.
error=$(printf '%s\n' "$raw" | tr -d '\r')
printf '%s\n' "$error"
[ "$status" -ne 0 ] || fail "the program ended with status 0"
printf '%s\n' "$error" | grep -qxF 'terminate called after throwing an exception: escaped on purpose' ||
    fail "no line with the exception's message on standard error"

for program in "$2" "$3"; do
    # Text only libstdc++'s verbose handler and the demangler hold.
    for text in 'terminate called after throwing an instance of' '(anonymous namespace)'; do
        ! grep -qaF "$text" "$program" || fail "$(basename "$program") holds \"$text\""
    done
    grep -qaF 'terminate called after throwing an exception: ' "$program" ||
        fail "$(basename "$program") lacks the program's own terminate handler"
done
echo "ok"
