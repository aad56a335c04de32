// The smallest Qt Widgets program with a window: one label in a small window
// titled "Qt minimal". The yardstick for Calorvue's start-up, memory and idle CPU.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("Qt minimal"));
    fenetre.resize(240, 80);
    auto* texte = new QLabel(QStringLiteral("Programme Qt minimal"), &fenetre);
    texte->move(20, 30);
    fenetre.show();
    return app.exec();
}
