// The yardstick of Nixer's start cost: the least a Qt Widgets program shows, one main window with a
// few buttons, ended after a second as Nixer's automatic exit ends it.
#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    auto* buttons = new QWidget(&window);
    auto* layout = new QHBoxLayout(buttons);
    for (const char* text : {"One", "Two", "Three"})
        layout->addWidget(new QPushButton(QString::fromLatin1(text)));
    window.setCentralWidget(buttons);
    window.show();
    QTimer::singleShot(1000, &application, &QApplication::quit);
    return QApplication::exec();
}
