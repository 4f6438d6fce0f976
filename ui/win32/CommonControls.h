#pragma once

// The common controls' declarations, which need windows.h before them.
#include <windows.h>
// (kept apart so that sorting the includes cannot put commctrl.h first)
#include <commctrl.h>
