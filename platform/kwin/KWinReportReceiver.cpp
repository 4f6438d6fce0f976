/*
 * Takes the KWin script's D-Bus calls for one run at a time and hands the result to the waiting
 * thread. expect() arms a run, wait() sleeps until a report or closed call sets m_finished, and
 * finish() or asked() fetches what came. The calls arrive on another thread, so m_mutex guards all
 * the run's state.
 */
#include "KWinReportReceiver.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include "KWinScriptText.h"

namespace nixer {

namespace {

// The script's arrays arrive as arrays of variants; plain string arrays are taken too.
QStringList Strings(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QStringList>()) return value.toStringList();
    QStringList strings;
    // Any other type gives an empty list, not an error.
    if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return strings;
    QVariantList items;
    value.value<QDBusArgument>() >> items;
    for (const QVariant& item : items) strings.append(item.toString());
    return strings;
}

}  // namespace

// Call this before the script starts, or its first call is refused. Token and results change under
// one lock, so the next wait() cannot end on the previous run's m_finished.
void KWinReportReceiver::expect(const QString& sender, const QString& token, const QStringList& toClose) {
    std::lock_guard lock(m_mutex);
    m_sender = sender;
    m_token = token;
    m_toClose = toClose;
    m_finished = false;
    m_windows.clear();
    m_asked.clear();
}

bool KWinReportReceiver::wait(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_mutex);
    // The condition is tested before sleeping too, so a report that came early returns true at
    // once; false means the limit passed.
    return m_done.wait_for(lock, limit, [this] { return m_finished; });
}

QStringList KWinReportReceiver::asked() {
    std::lock_guard lock(m_mutex);
    return m_asked;
}

std::vector<KWinReportReceiver::Window> KWinReportReceiver::finish() {
    std::lock_guard lock(m_mutex);
    // With the token empty, handleMessage() refuses every later call. m_asked is kept until the
    // next expect().
    m_token.clear();
    m_sender.clear();
    m_toClose.clear();
    return std::move(m_windows);
}

QString KWinReportReceiver::introspect(const QString&) const {
    return QStringLiteral(
        "<interface name=\"org.nixer.KWinSweep\">"
        "<method name=\"report\"><arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"av\"/>"
        "<arg direction=\"in\" type=\"av\"/></method>"
        "<method name=\"closeRequests\"><arg direction=\"in\" type=\"s\"/>"
        "<arg direction=\"out\" type=\"as\"/></method>"
        "<method name=\"closed\"><arg direction=\"in\" type=\"s\"/><arg direction=\"in\" type=\"av\"/>"
        "</method>"
        "</interface>");
}

bool KWinReportReceiver::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage ||
        message.interface() != QLatin1String(KWinReportInterface.data(), KWinReportInterface.size())) {
        return false;
    }
    const QVariantList args = message.arguments();
    std::unique_lock lock(m_mutex);
    // m_finished makes the first result final: a second report in the same run is refused.
    // closeRequests leaves it unset, so closed can still follow.
    const bool expected = !m_token.isEmpty() && message.service() == m_sender && !args.isEmpty() &&
                          args.at(0).toString() == m_token && !m_finished;
    if (!expected) {
        lock.unlock();
        connection.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("not this run")));
        return true;
    }

    const QString member = message.member();
    if (member == QLatin1String("report") && args.size() == 3) {
        const QStringList ids = Strings(args.at(1));
        const QStringList captions = Strings(args.at(2));
        m_windows.clear();
        m_windows.reserve(ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i) {
            // Ids decide the count: two ids with one caption give the second window an empty
            // caption.
            m_windows.push_back(Window{ids.at(i).toStdString(),
                                       i < captions.size() ? captions.at(i).toStdString() : std::string()});
        }
        m_finished = true;
        lock.unlock();
        m_done.notify_all();
        connection.send(message.createReply());
    } else if (member == QLatin1String("closeRequests")) {
        // Copied under the lock, as expect() may replace the list once it is released.
        const QStringList toClose = m_toClose;
        lock.unlock();
        connection.send(message.createReply(QVariant(toClose)));
    } else if (member == QLatin1String("closed") && args.size() == 2) {
        m_asked = Strings(args.at(1));
        m_finished = true;
        lock.unlock();
        m_done.notify_all();
        connection.send(message.createReply());
    } else {
        lock.unlock();
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
    }
    return true;
}

}  // namespace nixer
