// A bare window of the player window's client size: what any Qt Widgets program pays to
// put a window on the screen, the floor Ezgivar's start-up is measured against.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt floor"));
    window.setFixedSize(618, 443);
    window.show();
    return QApplication::exec();
}
