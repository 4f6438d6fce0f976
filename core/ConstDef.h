#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "BuildTexts.h"
#include "WindowDesign.h"

// Texts and numbers the whole program shares; a text marked N_ is shown through Tr. The titles and file names
// are user-visible or stored on disk, so they never change between versions by accident.
namespace nixer::ConstDef {

inline constexpr std::string_view MainCaption = "Nixer Version " NIXER_VERSION_TEXT;
inline constexpr std::string_view AboutVersionCaption = "Version " NIXER_VERSION_TEXT;

inline constexpr std::string_view SettingsFileName = "Nixer.ini";
inline constexpr std::string_view SettingSection = "Setting";
inline constexpr std::string_view ExitTimeKey = "ExitTime";
inline constexpr std::string_view TopKey = "Top";
inline constexpr std::string_view LeftKey = "Left";
inline constexpr std::string_view WidthKey = "Width";
inline constexpr std::string_view HeightKey = "Height";

inline constexpr std::int32_t DefaultExitTime = 5;

// The main window's outer frame as designed; also the defaults when Nixer.ini has no geometry.
inline constexpr std::int32_t DesignLeft = Design::MainWindow.bounds.left;
inline constexpr std::int32_t DesignTop = Design::MainWindow.bounds.top;
inline constexpr std::int32_t DesignWidth = Design::MainWindow.bounds.width;
inline constexpr std::int32_t DesignHeight = Design::MainWindow.bounds.height;
// The smallest outer frame the main window takes: a stored size may make it tiny, never empty.
inline constexpr std::int32_t MinimumWindowWidth = 1;
inline constexpr std::int32_t MinimumWindowHeight = 1;

// The countdown timer's state as designed, kept when Shift or Ctrl stops it from being armed.
inline constexpr std::int32_t DesignTimerIntervalMs = 5000;

inline constexpr std::string_view WindowMatchText = "Microsoft Internet Explorer";
inline constexpr std::size_t TitleCharacterLimit = 254;
// The most of an argument a refusal repeats: a message box grows to fit a word it cannot break,
// so a longer one would push the box off the screen.
inline constexpr std::size_t EchoedArgumentCharacterLimit = 40;
inline constexpr std::string_view EchoCutMark = "...";
inline constexpr std::string_view NotFoundStatus = N_("Internet Explorer Not Found.");
inline constexpr std::string_view ListUnavailableStatus = N_("Window list unavailable.");
inline constexpr std::string_view LogLineSuffix = N_(" : Close.");
inline constexpr std::string_view ClosedStatusSuffix = N_(" Closed.");
// Follows "N Closed." when some matching windows could not be asked, so none is counted unasked.
inline constexpr std::string_view NotAskedStatusSuffix = N_(" could not be asked.");

// What whoever started the program is told on its error stream; each line starts with the
// prefix, as a command-line tool's do.
inline constexpr std::string_view NoticePrefix = "nixer: ";
inline constexpr std::string_view SettingsUnusableNotice = N_("settings are neither read nor saved: ");
inline constexpr std::string_view DefaultsUnusedNotice = N_("the administrator's settings are not used: ");
// Follows the path of an installed catalogue that is broken; the built-in one is used instead.
inline constexpr std::string_view CatalogueUnusedNotice = N_(" is not used: ");

// The console form's messages on stderr.
inline constexpr std::string_view ConsoleListUnavailable = N_("nixer: the window list could not be had");
inline constexpr std::string_view ConsoleStillOpen = N_("nixer: still open: ");
// Follows a window's title, in quotes, when its close request could not be delivered; the reason follows.
inline constexpr std::string_view NotAskedNotice = N_("\" could not be asked to close: ");
// Followed by the number of windows swept, when the window manager's list holds more.
inline constexpr std::string_view X11ClientListCut =
    N_("nixer: the window manager lists too many windows; only this many are swept: ");

// The most one sweep waits for a desktop that answers over D-Bus (KWin, GNOME Shell), all its
// calls together; a healthy one answers within milliseconds.
inline constexpr std::chrono::milliseconds SweepWaitLimit{2000};

}  // namespace nixer::ConstDef
