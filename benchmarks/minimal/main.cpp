// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// The smallest Qt Widgets program with a window: one label in a small window
// titled "Qt minimal". The yardstick for Calorvue's start-up, memory and idle CPU.
// With --minuterie the window is titled "Qt minimal minuterie" and a timer wakes
// the program every second and does nothing: the floor of what any program that
// wakes once a second costs on the machine.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool minuterie = app.arguments().contains(QStringLiteral("--minuterie"));
    QWidget fenetre;
    fenetre.setWindowTitle(minuterie ? QStringLiteral("Qt minimal minuterie")
                                     : QStringLiteral("Qt minimal"));
    fenetre.resize(240, 80);
    auto* texte = new QLabel(QStringLiteral("Programme Qt minimal"), &fenetre);
    texte->move(20, 30);
    QTimer seconde;
    seconde.setInterval(1000);
    QObject::connect(&seconde, &QTimer::timeout, &fenetre, [] {});
    if (minuterie)
        seconde.start();
    fenetre.show();
    return app.exec();
}
