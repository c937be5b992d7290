// The baseline of the start benchmark: a bare Qt window with a menu and a status bar, titled
// "Leer", shown as soon as the application object exists.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

int main(int argc, char** argv)
{
    QApplication anwendung(argc, argv);
    QMainWindow fenster;
    fenster.setWindowTitle(QStringLiteral("Leer"));
    fenster.menuBar()->addMenu(QStringLiteral("Datei"))->addAction(QStringLiteral("Beenden"), &anwendung,
                                                                    &QApplication::quit);
    fenster.statusBar()->showMessage(QStringLiteral("Bereit"));
    fenster.resize(800, 600);
    fenster.show();
    return QApplication::exec();
}
