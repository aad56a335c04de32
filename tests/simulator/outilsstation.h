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

#include <sys/stat.h>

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

// One complete version of currdat.lst, as the simulator left it.
struct Version
{
    ino_t inode = 0;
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
            struct stat avant
            {
            };
            struct stat apres
            {
            };
            if (::stat(QFile::encodeName(m_chemin).constData(), &avant) == 0) {
                const QByteArray contenu = lire(m_chemin);
                QTest::qWait(3);
                if (::stat(QFile::encodeName(m_chemin).constData(), &apres) == 0 &&
                    memeVersion(avant, apres) && contenu.size() == avant.st_size &&
                    nouvelle(avant, contenu)) {
                    m_versions.append({avant.st_ino, contenu});
                    m_derniere = avant.st_mtim;
                }
            } else {
                QTest::qWait(3);
            }
        }
        return m_versions;
    }

private:
    static bool memeVersion(const struct stat& a, const struct stat& b)
    {
        return a.st_ino == b.st_ino && a.st_size == b.st_size &&
               a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }
    bool nouvelle(const struct stat& s, const QByteArray& contenu) const
    {
        if (m_versions.isEmpty())
            return true;
        return s.st_mtim.tv_sec != m_derniere.tv_sec || s.st_mtim.tv_nsec != m_derniere.tv_nsec ||
               contenu != m_versions.constLast().contenu;
    }

    QString m_chemin;
    QList<Version> m_versions;
    timespec m_derniere{};
};

} // namespace outils
