/*
 * Decides which adapter reaches the desktop's windows, and opens it. ChooseAdapters ranks the
 * adapters purely from a SessionOffer; OpenChosenAdapters first tries the one named by the user,
 * then attempts built adapters in the order that ranking asks for, each attempt working on the
 * same offer. The final choice is made from the offer as the attempts left it, and failures are
 * told through `say` with the reasons gathered on the way.
 */
#include "AdapterChoice.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "ConstDef.h"
#include "EscapedText.h"

namespace nixer {

namespace {

// The line is put together through a stream, which takes each text whole from where it is stored:
// copied by inlined code instead, a text lies in the executable in pieces, and lintian's spelling
// check reads a piece ("automaticall") as a misspelt word.
void SayChoosingAutomatically(const std::function<void(const std::string&)>& say, const std::string& setting,
                              const char* reason, const std::string& detail = {}) {
    std::ostringstream line;
    line << ConstDef::NoticePrefix << setting << reason << detail << "; choosing one automatically";
    say(line.str());
}

struct NamedSystem {
    WindowAdapter adapter;
    std::string_view name;   // as NIXER_WINDOW_SYSTEM gives it
    std::string_view shown;  // as the messages say it
};

// The order here is no preference; ChooseAdapters holds that. WindowAdapter::None has no entry, so
// looking it up gives null or an empty name.
constexpr NamedSystem NamedSystems[] = {
    {WindowAdapter::X11, "x11", "X11"},
    {WindowAdapter::Wayland, "wayland", "Wayland"},
    {WindowAdapter::KWin, "kwin", "KWin"},
    {WindowAdapter::GnomeShell, "gnome", "GNOME Shell"},
};

const NamedSystem* FindSystem(WindowAdapter adapter) {
    auto found = std::ranges::find(NamedSystems, adapter, &NamedSystem::adapter);
    return found == std::end(NamedSystems) ? nullptr : &*found;
}

const BuiltAdapter* FindBuilt(std::span<const BuiltAdapter> built, WindowAdapter adapter) {
    auto found = std::ranges::find(built, adapter, &BuiltAdapter::adapter);
    return found == built.end() ? nullptr : &*found;
}

// The adapter must have an entry in NamedSystems, as the lookup is dereferenced unchecked.
std::string BuiltWithout(WindowAdapter adapter) {
    return "Nixer was built without " + std::string(FindSystem(adapter)->shown) + " support";
}

// What the session would offer if `adapter` opened.
SessionOffer Granted(SessionOffer offer, WindowAdapter adapter) {
    // Each case sets what ChooseAdapters asks of that adapter, but KWin and GNOME Shell do not
    // bring a Wayland display with them: without one they stay out of the ranking.
    switch (adapter) {
        case WindowAdapter::Wayland:
            offer.waylandDisplay = offer.foreignToplevel = true;
            break;
        case WindowAdapter::KWin:
            offer.kwinScripting = true;
            break;
        case WindowAdapter::GnomeShell:
            offer.gnomeShell = offer.gnomeExtension = true;
            break;
        case WindowAdapter::X11:
            offer.x11Display = true;
            break;
        case WindowAdapter::None:
            break;
    }
    return offer;
}

}  // namespace

// The first match wins: Wayland, KWin, GNOME Shell, then X11. The last three lines run only when
// none of the Wayland routes is complete, so the early returns leave their two flags alone.
AdapterChoice ChooseAdapters(const SessionOffer& offer) {
    AdapterChoice choice;
    choice.keysAtFirstFocus = offer.waylandDisplay;
    if (offer.waylandDisplay && offer.foreignToplevel) {
        choice.windows = WindowAdapter::Wayland;
        return choice;
    }
    if (offer.waylandDisplay && offer.kwinScripting) {
        choice.windows = WindowAdapter::KWin;
        return choice;
    }
    if (offer.waylandDisplay && offer.gnomeShell && offer.gnomeExtension) {
        choice.windows = WindowAdapter::GnomeShell;
        return choice;
    }
    choice.windows = offer.x11Display ? WindowAdapter::X11 : WindowAdapter::None;
    choice.nativeWaylandUnreachable = offer.waylandDisplay;
    // With a Wayland display and GNOME Shell both present, getting this far means that the
    // extension is what is lacking.
    choice.enableGnomeExtension = offer.waylandDisplay && offer.gnomeShell;
    return choice;
}

std::string_view WindowSystemName(WindowAdapter adapter) {
    const NamedSystem* system = FindSystem(adapter);
    return system ? system->name : std::string_view();
}

std::optional<WindowAdapter> WindowSystemNamed(std::string_view name) {
    auto found = std::ranges::find(NamedSystems, name, &NamedSystem::name);
    if (found == std::end(NamedSystems)) return std::nullopt;
    return found->adapter;
}

OpenedDesktop OpenChosenAdapters(std::span<const BuiltAdapter> built, SessionOffer offer, const char* named,
                                 const std::function<void(const std::string&)>& say) {
    OpenedDesktop opened;
    // An unset and an empty variable both mean an automatic choice.
    if (named && *named) {
        // Repeated cut and escaped, as an argument is: the environment is outside input too.
        const std::string setting =
            "NIXER_WINDOW_SYSTEM=" + EchoedText(named, ConstDef::EchoedArgumentCharacterLimit);
        const std::optional<WindowAdapter> adapter = WindowSystemNamed(named);
        if (!adapter) {
            SayChoosingAutomatically(say, setting, " names no window system (x11, wayland, kwin or gnome)");
        } else {
            // This reason stands if the adapter is not in the build; otherwise the attempt can put
            // its own in its place.
            std::string whyNot = BuiltWithout(*adapter);
            if (const BuiltAdapter* namedAdapter = FindBuilt(built, *adapter)) {
                // A copy, so that a failed attempt leaves no trace in the offer the automatic
                // choice starts from. That choice may attempt the same adapter again.
                SessionOffer tried = offer;
                DesktopAdapters adapters = namedAdapter->attempt(tried, whyNot);
                if (adapters.windows) {
                    // The user's choice bypasses the ranking, so no notice about unreachable
                    // Wayland windows follows.
                    opened.choice.windows = *adapter;
                    opened.choice.keysAtFirstFocus = tried.waylandDisplay;
                    opened.adapters = std::move(adapters);
                    return opened;
                }
            }
            SayChoosingAutomatically(say, setting, " cannot be used: ", whyNot);
        }
    }

    std::map<WindowAdapter, std::string> whyNot;
    // Every adapter starts with a reason, so the notices below have one even for an adapter that
    // was never attempted.
    for (const NamedSystem& system : NamedSystems) whyNot[system.adapter] = BuiltWithout(system.adapter);
    std::vector<WindowAdapter> untried;
    for (const BuiltAdapter& adapter : built) untried.push_back(adapter.adapter);
    std::map<WindowAdapter, DesktopAdapters> found;
    // The next attempt is the adapter the choice would take if every one not yet tried opened;
    // none is left once the choice could only fall on one already tried.
    for (;;) {
        // With all four built and an empty offer, Wayland comes first. If it fails without a
        // display being found, KWin and GNOME Shell cannot be chosen and X11 is next; if it leaves
        // a display but no foreignToplevel, KWin is next.
        SessionOffer hoped = offer;
        for (WindowAdapter adapter : untried) hoped = Granted(hoped, adapter);
        const auto next = std::ranges::find(untried, ChooseAdapters(hoped).windows);
        if (next == untried.end()) break;
        const WindowAdapter adapter = *next;
        // Each pass removes one entry, so the loop ends after at most one attempt per built
        // adapter.
        untried.erase(next);
        // Works on the real offer, not the hoped one, so what this attempt records steers the next
        // pass and the final choice.
        DesktopAdapters adapters = FindBuilt(built, adapter)->attempt(offer, whyNot[adapter]);
        found[adapter] = std::move(adapters);
    }

    opened.choice = ChooseAdapters(offer);
    auto chosen = found.find(opened.choice.windows);
    // An offer alone is not enough: the ranking may fall on an adapter that is not built or whose
    // attempt gave no windows. The choice then becomes None, while its other flags stay for the
    // notices.
    if (chosen == found.end() || !chosen->second.windows) {
        opened.choice.windows = WindowAdapter::None;
    } else {
        opened.adapters = std::move(chosen->second);
    }

    std::string waylandWhy = whyNot[WindowAdapter::Wayland];
    auto kwin = found.find(WindowAdapter::KWin);
    // KWin's reason joins only after a failed attempt; an adapter never tried would add a
    // misleading cause.
    if (kwin != found.end() && !kwin->second.windows) waylandWhy += "; " + whyNot[WindowAdapter::KWin];
    if (opened.choice.nativeWaylandUnreachable) {
        say(std::string(ConstDef::NoticePrefix) +
            "native Wayland windows cannot be reached on this desktop: " +
            (opened.choice.enableGnomeExtension ? whyNot[WindowAdapter::GnomeShell] : waylandWhy));
    }
    // Both notices can appear in one run, as when a Wayland display has no usable route and X11 is
    // absent too.
    if (opened.choice.windows == WindowAdapter::None) {
        say(std::string(ConstDef::NoticePrefix) +
            "no windows can be swept: " + (offer.waylandDisplay ? waylandWhy : whyNot[WindowAdapter::X11]));
    }
    return opened;
}

}  // namespace nixer
