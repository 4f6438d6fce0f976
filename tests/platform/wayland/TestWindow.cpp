// A window for the Wayland tests: `TestWindow TITLE [REPORT_FILE]`. Given a report file, the
// window refuses every close request and notes each one there, a line per request.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QWidget>
#include <cstdlib>

namespace {

class Window final : public QWidget {
public:
    explicit Window(QString report) : m_report(std::move(report)) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (m_report.isEmpty()) {
            event->accept();
            // Ends at once: this Qt's Wayland client can hang in its own teardown (its event
            // thread stuck reading while the display is destroyed), which would look like a
            // window that did not close.
            std::_Exit(0);
        }
        event->ignore();
        QFile file(m_report);
        if (file.open(QIODevice::Append)) file.write("close refused\n");
    }

private:
    QString m_report;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) return 2;
    Window window(args.size() > 2 ? args.at(2) : QString());
    window.setWindowTitle(args.at(1));
    window.resize(200, 100);
    window.show();
    return app.exec();
}
