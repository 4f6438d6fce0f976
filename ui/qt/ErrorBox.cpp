#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include "RunHandler.h"

namespace nixer {

namespace {
QString g_applicationTitle;
ErrorBoxHandler g_handler;
}  // namespace

QString ApplicationTitle() {
    return g_applicationTitle;
}

void SetApplicationTitle(const QString& title) {
    g_applicationTitle = title;
}

void ShowErrorBox(const QString& message) {
    if (g_handler) {
        g_handler(g_applicationTitle, message);
        return;
    }
    QMessageBox box(QMessageBox::Critical, g_applicationTitle, message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void SetErrorBoxHandler(ErrorBoxHandler handler) {
    g_handler = std::move(handler);
}

void RunHandler(const std::function<void()>& body) {
    nixer::RunHandler(body,
                      [](const std::string& message) { ShowErrorBox(QString::fromStdString(message)); });
}

}  // namespace nixer
