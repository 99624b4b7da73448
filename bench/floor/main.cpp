// A bare window of the player window's client size: what any Qt Widgets program pays to
// put a window on the screen, the floor Ezgivar's start-up is measured against. With
// --text the window shows one line of text, so the floor also pays for the fonts: the
// font configuration read and every installed font listed, which a window without text
// never asks for.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt floor"));
    window.setFixedSize(618, 443);
    if (QApplication::arguments().contains(QStringLiteral("--text")))
        (new QLabel(QStringLiteral("Qt floor"), &window))->move(10, 10);
    window.show();
    return QApplication::exec();
}
