#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace nixer {

namespace {

// The longest run a box's line may hold without a break opportunity.
constexpr int LongestUnbrokenRun = 40;

// The message as the box shows it: a label breaks lines only between words, so a word too long
// for the screen (a long path, say) would widen the box past it. Such a word gets a zero-width
// break opportunity every few characters, never inside a surrogate pair.
QString BreakableText(const QString& message) {
    QString shown;
    shown.reserve(message.size());
    int run = 0;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message.at(i);
        if (c.isSpace()) {
            run = 0;
        } else if (++run > LongestUnbrokenRun && !c.isLowSurrogate()) {
            shown += QChar(0x200B);
            run = 1;
        }
        shown += c;
    }
    return shown;
}

}  // namespace

void ErrorBoxNotices::showError(const std::string& title, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title),
                    BreakableText(QString::fromStdString(message)), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void ErrorBoxNotices::tell(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace nixer
