#pragma once

#include <QDBusVirtualObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace nixer {

// Hears the script of the current run. It is called on a thread of its own, never on the GUI
// thread that waits for it, so no other event of the program runs while a sweep waits. Calls
// from anyone but KWin, or for another run, are refused.
class KWinReportReceiver final : public QDBusVirtualObject {
public:
    struct Window {
        std::string id;
        std::string caption;
    };

    // Starts a run: only `sender` may answer, and only with `token`. A closing run is told `toClose`.
    void expect(const QString& sender, const QString& token, const QStringList& toClose);
    // Waits, at most `limit`, until the run has reported its windows or has closed them.
    bool wait(std::chrono::milliseconds limit);
    // The ids of the windows the closing run asked to close.
    QStringList asked();
    // The windows the listing run reported, topmost first; ends the run.
    std::vector<Window> finish();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    QString m_sender;
    QString m_token;
    QStringList m_toClose;
    bool m_finished = false;
    std::vector<Window> m_windows;
    QStringList m_asked;
};

}  // namespace nixer
