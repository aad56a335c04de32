// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Records into a journal in the folder given as argument, one sample every
// 10 s of a clock that runs as fast as the writes, until killed. Prints the
// number of each sample on a line of its own once ajouter() has returned.
#include "journal/journal.h"
#include "platform/fake/fakeclock.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Named as the program is, which its file is not: the journal folder's
    // lock must still be seen as held while it runs.
    QCoreApplication::setApplicationName(QStringLiteral("Calorvue"));
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    platform::FakeClock horloge(QDateTime(QDate(2026, 12, 13), QTime(10, 26, 52)));
    journal::Journal journal(horloge);
    journal.surErreur([](const QString& message) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
        std::exit(1);
    });
    journal.ouvrir(dossier, {{}, horloge.now(), 0, QStringLiteral("outdoor_temperature"), 10},
                   journal::Format::pourDecimale(QLatin1Char(',')));
    for (long n = 1;; ++n) {
        horloge.advanceSecs(10);
        journal.ajouter({horloge.now(), n % 5 == 0
                                            ? std::nullopt
                                            : std::optional<double>((n % 3000) / 10.0 - 150)});
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
}
