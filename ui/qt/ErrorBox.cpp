#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace nixer {

void ErrorBoxNotices::showError(const std::string& title, const std::string& message) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(message),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void ErrorBoxNotices::tell(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace nixer
