// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Shared by the simulator tests: lays out station folders with the real
// simulator, runs it, and reads what it writes.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace outils {

inline const QString Simulateur = QStringLiteral(SIMULATEUR_EXE);

inline QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QStringList lignesJournal(const QString& dossier)
{
    return QString::fromUtf8(lire(QDir(dossier).filePath(QStringLiteral("simulateur.log"))))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// `station-simulator --install dossier options...`; its exit code.
inline int installer(const QString& dossier, const QStringList& options)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(Simulateur, QStringList{QStringLiteral("--install"), dossier} + options);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return p.exitCode();
}

// Value text of `cle` in `section` of an INI text with CR LF line ends, without
// its double quotes; a null string when absent.
inline QString valeurIni(const QByteArray& contenu, const QString& section, const QString& cle)
{
    QString courante;
    for (const QString& ligne : QString::fromUtf8(contenu).split(QStringLiteral("\r\n"))) {
        if (ligne.startsWith(QLatin1Char('[')) && ligne.endsWith(QLatin1Char(']'))) {
            courante = ligne.mid(1, ligne.size() - 2);
        } else if (courante == section && ligne.startsWith(cle + QLatin1Char('='))) {
            QString valeur = ligne.mid(cle.size() + 1);
            if (valeur.size() >= 2 && valeur.startsWith(QLatin1Char('"')) &&
                valeur.endsWith(QLatin1Char('"')))
                valeur = valeur.mid(1, valeur.size() - 2);
            return valeur;
        }
    }
    return {};
}

// The simulator installed in a folder, run with `arguments`; killed at the end
// of its scope if still running.
class Execution
{
public:
    Execution(const QString& dossier, const QString& courant, const QStringList& arguments,
              const QString& plateforme = QStringLiteral("offscreen"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), plateforme);
        m_processus.setProcessEnvironment(env);
        m_processus.setWorkingDirectory(courant);
        m_processus.start(QDir(dossier).filePath(QStringLiteral("heavy weather.exe")), arguments);
    }
    ~Execution()
    {
        if (m_processus.state() != QProcess::NotRunning) {
            m_processus.kill();
            m_processus.waitForFinished();
        }
    }
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    QProcess& processus() { return m_processus; }
    bool termine() const { return m_processus.state() == QProcess::NotRunning; }

private:
    QProcess m_processus;
};

// What identifies a version of a file: the file itself (its inode, on Windows
// its index on the volume), its size and its modification time (to the
// nanosecond, on Windows to 100 ns).
struct EtatFichier
{
    quint64 fichier = 0;
    qint64 taille = -1;
    qint64 secondes = 0;
    qint64 fraction = 0;

    bool operator==(const EtatFichier&) const = default;
    bool memeDate(const EtatFichier& autre) const
    {
        return secondes == autre.secondes && fraction == autre.fraction;
    }
};

// The state of the file at `chemin`; none when it cannot be read.
inline std::optional<EtatFichier> etat(const QString& chemin)
{
#ifdef _WIN32
    // Opened without locking out the writer, as a reader of currdat.lst does.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(
                                     QDir::toNativeSeparators(chemin).utf16()),
                                 FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    const quint64 date =
        (quint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    return EtatFichier{(quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                       qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow),
                       qint64(date / 10000000), qint64(date % 10000000)};
#else
    struct stat e
    {
    };
    if (::stat(QFile::encodeName(chemin).constData(), &e) != 0)
        return std::nullopt;
    return EtatFichier{quint64(e.st_ino), qint64(e.st_size), qint64(e.st_mtim.tv_sec),
                       qint64(e.st_mtim.tv_nsec)};
#endif
}

// One complete version of currdat.lst, as the simulator left it.
struct Version
{
    quint64 inode = 0;
    QByteArray contenu;
};

// Follows a file rewritten in place: collects each complete version seen, that
// is one whose size and modification time stayed the same while it was read and
// a little after, so that a read between a rewrite and its cut is left out.
class Suivi
{
public:
    explicit Suivi(QString chemin) : m_chemin(std::move(chemin)) {}

    // Polls until `assez` holds for the versions seen, or `delaiMs` passes.
    template <typename Condition> const QList<Version>& jusqua(Condition assez, int delaiMs = 5000)
    {
        QDeadlineTimer limite(delaiMs);
        while (!assez(m_versions) && !limite.hasExpired()) {
            if (const std::optional<EtatFichier> avant = etat(m_chemin)) {
                const QByteArray contenu = lire(m_chemin);
                QTest::qWait(3);
                const std::optional<EtatFichier> apres = etat(m_chemin);
                if (apres && *apres == *avant && contenu.size() == avant->taille &&
                    nouvelle(*avant, contenu)) {
                    m_versions.append({avant->fichier, contenu});
                    m_derniere = *avant;
                }
            } else {
                QTest::qWait(3);
            }
        }
        return m_versions;
    }

private:
    bool nouvelle(const EtatFichier& e, const QByteArray& contenu) const
    {
        if (m_versions.isEmpty())
            return true;
        return !e.memeDate(m_derniere) || contenu != m_versions.constLast().contenu;
    }

    QString m_chemin;
    QList<Version> m_versions;
    EtatFichier m_derniere;
};

} // namespace outils
