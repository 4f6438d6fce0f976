/*
 * Lists and closes KWin's windows by giving KWin a freshly written script over D-Bus for each run
 * and waiting for that script to report back. open() connects to the bus, settles on a script
 * directory and starts a thread for the receiver. After that topLevelWindows() begins a sweep,
 * postClose() only queues, and flush() sends the whole queue as one closing run. Both kinds of run
 * go through runScript() and draw on the time budget that topLevelWindows() restarts. postClose()
 * looks windows up in the last successful listing, so a listing has to come first.
 */
#include "KWinWindowSystem.h"

#include <sys/random.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QSet>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "KWinReportReceiver.h"
#include "KWinScriptText.h"
#include "PrivateScriptFile.h"

namespace nixer {

namespace {

const QString KWinService = QStringLiteral("org.kde.KWin");
const QString ScriptingPath = QStringLiteral("/Scripting");
const QString ScriptingInterface = QStringLiteral("org.kde.kwin.Scripting");
const QString ScriptInterface = QStringLiteral("org.kde.kwin.Script");

// Eight random bytes become 16 hex digits, high half first: the byte 0x3f adds "3f". getrandom()
// may give fewer bytes than asked for, so the loop continues from where it stopped.
std::string RandomHex() {
    unsigned char bytes[8] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) std::abort();  // the kernel always has randomness for a few bytes
        got += static_cast<std::size_t>(n);
    }
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char b : bytes) {
        hex += Digits[b >> 4];
        hex += Digits[b & 15];
    }
    return hex;
}

QString Qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// The constructor is private, which rules out std::make_unique. When connect() fails, the
// half-connected object is destroyed here, so the destructor must cope with a stop at each stage.
std::unique_ptr<KWinWindowSystem> KWinWindowSystem::open(const Session& session, Probe& probe) {
    std::unique_ptr<KWinWindowSystem> windows(new KWinWindowSystem);
    if (!windows->connect(session, probe)) return nullptr;
    return windows;
}

bool KWinWindowSystem::connect(const Session& session, Probe& probe) {
    probe = Probe{};
    static std::atomic<int> connections{0};
    // Qt keeps connections by name and would hand out an existing one for a repeated name. A
    // number per object keeps one object's disconnect from ending another's connection.
    m_connectionName = QStringLiteral("nixer-kwin-%1").arg(++connections);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeDir = !session.runtimeDir.empty() ? session.runtimeDir : runtime ? runtime : "";
    const std::string& address = session.busAddress;
    if (address.empty()) {
        probe.whyNot = "there is no session bus";
        return false;
    }
    m_bus = QDBusConnection::connectToBus(Qs(address), m_connectionName);
    if (!m_bus.isConnected()) {
        probe.whyNot = "no D-Bus session bus answers: " + m_bus.lastError().message().toStdString();
        return false;
    }
    const QDBusReply<bool> registered = m_bus.interface()->isServiceRegistered(KWinService);
    if (!registered.isValid() || !registered.value()) {
        probe.whyNot = "KWin is not on the session bus";
        return false;
    }
    std::string whyNot;
    m_scriptDir = PrivateScriptFile::privateDirectory(runtimeDir, whyNot);
    if (m_scriptDir.empty()) {
        probe.whyNot = "no private place for KWin scripts: " + whyNot;
        return false;
    }

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("nixer-kwin"));
    m_receiver = new KWinReportReceiver;
    // Qt delivers calls to a registered object in the thread that object lives in. runScript()
    // blocks its caller while it waits, so the receiver needs an event loop elsewhere to take the
    // script's reports meanwhile.
    m_receiver->moveToThread(m_thread);
    m_thread->start();
    if (!m_bus.registerVirtualObject(Qs(KWinReportPath), m_receiver, QDBusConnection::SingleNode)) {
        probe.whyNot = "cannot hear KWin's scripts on the bus";
        return false;
    }
    probe.kwinReached = true;
    unloadLeftovers();
    return true;
}

KWinWindowSystem::~KWinWindowSystem() {
    // Unregistered first, so that no new call is directed at the receiver. Once wait() returns,
    // its thread handles no more events and both objects can be deleted from here. After an early
    // failure in connect() the pointers are still null and these steps do nothing.
    if (m_bus.isConnected()) m_bus.unregisterObject(Qs(KWinReportPath));
    if (m_thread) {
        m_thread->quit();
        m_thread->wait();
    }
    delete m_receiver;
    delete m_thread;
    if (!m_connectionName.isEmpty()) QDBusConnection::disconnectFromBus(m_connectionName);
}

// The time spent waiting is charged to the budget, so a slow call leaves less for the calls after
// it. Callers see a spent budget as they would see a D-Bus failure: as an error reply.
QDBusMessage KWinWindowSystem::call(const QDBusMessage& message) {
    if (m_budget.spent())
        return message.createErrorReply(QDBusError::Timeout,
                                        QStringLiteral("the sweep's time for KWin is spent"));
    const auto start = WaitBudget::Clock::now();
    const QDBusMessage reply = m_bus.call(message, QDBus::Block, m_budget.leftMs());
    m_budget.charge(start);
    return reply;
}

void KWinWindowSystem::unloadScript(const std::string& name) {
    QDBusMessage unload = QDBusMessage::createMethodCall(KWinService, ScriptingPath, ScriptingInterface,
                                                         QStringLiteral("unloadScript"));
    unload << Qs(name);
    // Once the sweep's time is spent, the request still goes out, unawaited.
    if (m_budget.spent()) {
        m_bus.send(unload);
    } else {
        call(unload);
    }
}

void KWinWindowSystem::unloadLeftovers() {
    // The adopted files stay locked until the loop ends, when the temporary vector removes them,
    // so no other Nixer adopts the same ones meanwhile.
    for (const auto& leftover : PrivateScriptFile::adoptLeftovers(m_scriptDir))
        unloadScript(leftover->stem());
}

bool KWinWindowSystem::runScript(bool closeRun, const QStringList& toClose, std::string& whyNot) {
    // Messages on the bus carry their sender's unique name, not the well-known one, so the
    // receiver is told KWin's unique name. It is asked for at each run because a restarted KWin
    // has a new one.
    QDBusMessage ownerCall = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ownerCall << KWinService;
    const QDBusReply<QString> owner = call(ownerCall);
    if (!owner.isValid()) {
        whyNot = "KWin is not on the session bus";
        return false;
    }
    unloadLeftovers();
    const std::string token = RandomHex();
    // The stem is shown to KWin as the script's name and is part of the file name. The token is
    // drawn separately, so the stem does not give it away.
    const std::string stem = "nixer-sweep-" + RandomHex();
    // `file` lives until this method returns, on whichever path. The script's file is thus still
    // there when KWin loads it, and still locked while it runs; if Nixer is killed meanwhile,
    // unloadLeftovers() finds it later.
    auto file = PrivateScriptFile::create(
        m_scriptDir, stem, KWinScriptText(closeRun, m_bus.baseService().toStdString(), token), whyNot);
    if (!file) return false;
    // Set before the script is loaded, so the receiver is ready before the first report can
    // arrive.
    m_receiver->expect(owner.value(), Qs(token), toClose);

    QDBusMessage load = QDBusMessage::createMethodCall(KWinService, ScriptingPath, ScriptingInterface,
                                                       QStringLiteral("loadScript"));
    load << Qs(file->path()) << Qs(stem);
    const QDBusReply<int> id = call(load);
    if (!id.isValid() || id.value() < 0) {
        whyNot = id.isValid() ? "KWin did not take the script" : id.error().message().toStdString();
        // A KWin too slow to answer may still have taken it.
        unloadScript(stem);
        return false;
    }
    if (m_scriptLoaded) m_scriptLoaded(stem);

    // Plasma 6 keeps its scripts below /Scripting; 5.27 put each at the root under its number.
    const QString number = QString::number(id.value());
    const QDBusReply<QString> children = call(QDBusMessage::createMethodCall(
        KWinService, ScriptingPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect")));
    // For id 3 the search is for a node named Script3: found, the path is /Scripting/Script3,
    // otherwise /3. The closing quote in the pattern keeps Script1 from matching Script12. A
    // failed introspection also leads to the root path.
    const bool below = children.isValid() &&
                       children.value().contains(QStringLiteral("<node name=\"Script%1\"").arg(number));
    const QString scriptPath =
        below ? ScriptingPath + QStringLiteral("/Script") + number : QStringLiteral("/") + number;
    const QDBusMessage run =
        call(QDBusMessage::createMethodCall(KWinService, scriptPath, ScriptInterface, QStringLiteral("run")));

    bool done = false;
    if (run.type() == QDBusMessage::ErrorMessage) {
        whyNot = run.errorMessage().toStdString();
    } else {
        const auto start = WaitBudget::Clock::now();
        // The reply to "run" is not the script's own report, which arrives through the receiver
        // and gets whatever time the earlier calls have left.
        done = m_receiver->wait(std::chrono::milliseconds(m_budget.leftMs()));
        m_budget.charge(start);
        if (!done) whyNot = "KWin's script did not answer";
    }
    unloadScript(stem);
    return done;
}

std::optional<std::vector<TopLevelWindow>> KWinWindowSystem::topLevelWindows() {
    // Closes queued in an earlier sweep but never flushed are dropped here.
    m_pendingCloses.clear();
    m_budget.restart();
    std::string whyNot;
    if (!runScript(false, {}, whyNot)) {
        m_receiver->finish();
        say("nixer: KWin's windows cannot be listed: " + whyNot);
        return std::nullopt;
    }
    // After a listing that worked, the same trouble counts as new and is said again.
    m_lastSaid.clear();

    // A window keeps its number from sweep to sweep; windows gone are forgotten.
    std::unordered_map<std::string, WindowId> ids;
    std::unordered_map<WindowId, std::string> kwinIds;
    std::vector<TopLevelWindow> windows;
    for (KWinReportReceiver::Window& reported : m_receiver->finish()) {
        const auto known = m_ids.find(reported.id);
        // With A as 1, B as 2 and the next number 3, a report of B and C gives 2 and 3 and forgets
        // A; if A comes back it gets 4, as numbers are not reused. An id reported twice is kept
        // once, at its first place, and at most leaves a gap in the numbers.
        const WindowId id = known != m_ids.end() ? known->second : m_nextId++;
        if (!ids.emplace(reported.id, id).second) continue;
        kwinIds.emplace(id, reported.id);
        windows.push_back(TopLevelWindow{id, std::move(reported.caption)});
    }
    // Replaced only now, because the loop looks up the earlier numbers in m_ids. A failed listing
    // returns before this and leaves both maps as they were.
    m_ids = std::move(ids);
    m_kwinIds = std::move(kwinIds);
    return windows;
}

// A number that is not in the last listing is ignored and will not appear in the report of
// flush().
void KWinWindowSystem::postClose(WindowId window) {
    const auto it = m_kwinIds.find(window);
    if (it != m_kwinIds.end()) m_pendingCloses.emplace_back(window, Qs(it->second));
}

CloseReport KWinWindowSystem::flush() {
    CloseReport report;
    std::vector<std::pair<WindowId, QString>> pending;
    // The queue is emptied before the run, so a failed close is not repeated by the next flush().
    pending.swap(m_pendingCloses);
    if (pending.empty()) return report;
    QStringList toClose;
    for (const auto& [window, kwinId] : pending) toClose.append(kwinId);
    std::string whyNot;
    const bool done = runScript(true, toClose, whyNot);
    const QStringList askedList = m_receiver->asked();
    const QSet<QString> asked(askedList.begin(), askedList.end());
    m_receiver->finish();
    if (!done) {
        // KWin may have closed some before the script's answer was lost; none can be counted.
        for (const auto& [window, kwinId] : pending)
            report.failed.push_back({window, "KWin did not answer: " + whyNot});
        return report;
    }
    // A window KWin no longer had, or that may not be closed, was not asked.
    for (const auto& [window, kwinId] : pending) {
        // If 1, 2 and 3 were pending and the script asked 1 and 3, `asked` holds those two and 2
        // is in neither list.
        if (asked.contains(kwinId)) report.asked.push_back(window);
    }
    return report;
}

void KWinWindowSystem::say(const std::string& what) {
    // Said once while the same trouble lasts, not at every sweep.
    if (what == m_lastSaid) return;
    m_lastSaid = what;
    std::fprintf(stderr, "%s\n", what.c_str());
}

}  // namespace nixer
