#pragma once

// Resource identifiers shared by Nixer.rc and the window code. Plain #defines, since the resource
// compiler reads this file too. The windows themselves are built from their design, not from
// resources.

#define IDI_NIXER 1
