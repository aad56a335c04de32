// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing the configuration when it cannot be done, or when the program dies in the middle:
// the previous file always stays whole.
#include "config/configfile.h"
#include "tests/support/utilisateurordinaire.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <random>

#ifndef _WIN32
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

QByteArray contenuAttendu(const QByteArray& chemin)
{
    return "\"NE PAS MODIFIER CE FICHIER\",\"" + chemin +
           "\"\r\n\"Calorvue Vell\"\r\n\"outdoor_temperature\"\r\n";
}

QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

Globals globalsAvec(const QString& chemin)
{
    Globals g;
    g.CheminHeavyWeather = chemin;
    g.SectionCapteur = QStringLiteral("outdoor_temperature");
    return g;
}

#ifndef _WIN32
// Linux only: a folder of Windows cannot be locked by its attributes (its
// read-only attribute does not stop writes in it), and Wine keeps no access
// lists to refuse them.

QString raisonSysteme(const char* appel)
{
    return QString::fromLatin1(appel) + QStringLiteral(" : ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

// Sets or clears the immutable attribute of a folder: nothing can then be created, renamed
// or removed in it, by the superuser either. Needs the right to change that attribute.
// Returns why it could not, empty on success.
QString rendreImmuable(const QString& dossier, bool immuable)
{
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return raisonSysteme("open");
    int attributs = 0;
    QString raison;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &attributs) != 0) {
        raison = raisonSysteme("FS_IOC_GETFLAGS");
    } else {
        attributs = immuable ? (attributs | FS_IMMUTABLE_FL) : (attributs & ~FS_IMMUTABLE_FL);
        if (::ioctl(fd, FS_IOC_SETFLAGS, &attributs) != 0)
            raison = raisonSysteme("FS_IOC_SETFLAGS");
    }
    ::close(fd);
    return raison;
}

bool ecrireFichierProc(const char* chemin, const QByteArray& contenu)
{
    QFile f(QString::fromLatin1(chemin));
    return f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size();
}

// Puts this process, once, in a mount namespace of its own whose mounts no other process
// sees; an ordinary user first becomes root of a user namespace of its own. Returns why it
// could not, empty on success.
QString espaceDeMontagePrive()
{
    static const QString raison = [] {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return raisonSysteme("unshare");
        if (uid != 0 &&
            !(ecrireFichierProc("/proc/self/setgroups", "deny") &&
              ecrireFichierProc("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") &&
              ecrireFichierProc("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1")))
            return QStringLiteral("the user namespace could not be mapped");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return raisonSysteme("mount --make-rprivate /");
        return QString();
    }();
    return raison;
}

// Mounts the folder over itself, read-only: nothing can be created in it, by the
// superuser either, as with the immutable attribute. Returns why it could not, empty on
// success.
QString monterEnLectureSeule(const QString& dossier)
{
    if (const QString raison = espaceDeMontagePrive(); !raison.isEmpty())
        return raison;
    const QByteArray chemin = QFile::encodeName(dossier);
    if (::mount(chemin.constData(), chemin.constData(), nullptr, MS_BIND, nullptr) != 0)
        return raisonSysteme("mount --bind");
    if (::mount(nullptr, chemin.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
        0) {
        const QString raison = raisonSysteme("mount -o remount,bind,ro");
        ::umount2(chemin.constData(), MNT_DETACH);
        return raison;
    }
    return {};
}

enum class Verrou { Permissions, Immuable };

// Makes the program folder unwritable for the duration of a scope. For the superuser too
// (Verrou::Immuable): the immutable attribute, or, where the system refuses to set it (a
// container without that right), a read-only mount of the folder.
class DossierVerrouille
{
public:
    DossierVerrouille(QString dossier, Verrou verrou) : dossier_(std::move(dossier))
    {
        if (verrou == Verrou::Permissions) {
            if (QFile::setPermissions(dossier_, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                    QFileDevice::ReadOther | QFileDevice::ExeOther))
                moyen_ = Moyen::Permissions;
            else
                raison_ = QStringLiteral("the permissions could not be changed");
            return;
        }
        const QString attribut = rendreImmuable(dossier_, true);
        if (attribut.isEmpty()) {
            moyen_ = Moyen::Attribut;
            return;
        }
        const QString montage = monterEnLectureSeule(dossier_);
        if (montage.isEmpty()) {
            moyen_ = Moyen::Montage;
            return;
        }
        raison_ = QStringLiteral("neither the immutable attribute (%1) nor a read-only mount "
                                 "(%2) could lock the folder: run the tests as root, or "
                                 "allow user namespaces")
                      .arg(attribut, montage);
    }
    ~DossierVerrouille()
    {
        switch (moyen_) {
        case Moyen::Aucun:
            break;
        case Moyen::Permissions:
            QFile::setPermissions(dossier_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner);
            break;
        case Moyen::Attribut:
            rendreImmuable(dossier_, false);
            break;
        case Moyen::Montage:
            ::umount2(QFile::encodeName(dossier_).constData(), MNT_DETACH);
            break;
        }
    }
    DossierVerrouille(const DossierVerrouille&) = delete;
    DossierVerrouille& operator=(const DossierVerrouille&) = delete;

    bool actif() const { return moyen_ != Moyen::Aucun; }
    // Why the folder could not be locked.
    const QString& raison() const { return raison_; }
    const char* moyen() const
    {
        switch (moyen_) {
        case Moyen::Permissions:
            return "permissions";
        case Moyen::Attribut:
            return "immutable attribute";
        case Moyen::Montage:
            return "read-only mount";
        case Moyen::Aucun:
            break;
        }
        return "none";
    }

private:
    enum class Moyen { Aucun, Permissions, Attribut, Montage };

    QString dossier_;
    Moyen moyen_ = Moyen::Aucun;
    QString raison_;
};

class DossierEnLectureSeule : public ::testing::TestWithParam<Verrou>
{
};

TEST_P(DossierEnLectureSeule, messageClairEtFichierPrecedentIntact)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString fichier = I_Ofichier::cheminConfig(dossier.path());
    ASSERT_TRUE(I_Ofichier::EcritConfig(globalsAvec(QStringLiteral("/ancien")), dossier.path()));
    const QByteArray precedent = lire(fichier);
    ASSERT_EQ(precedent, contenuAttendu("/ancien"));

    QString erreur;
    bool ok = true;
    {
        DossierVerrouille verrou(dossier.path(), GetParam());
        ASSERT_TRUE(verrou.actif()) << verrou.raison().toStdString();
        std::cout << "folder locked by " << verrou.moyen() << std::endl;
        // Permissions stop an ordinary user only, the immutable attribute everyone.
        std::optional<CommeUtilisateurOrdinaire> utilisateur;
        if (GetParam() == Verrou::Permissions) {
            utilisateur.emplace();
            ASSERT_TRUE(utilisateur->ok());
        }
        ok = I_Ofichier::EcritConfig(globalsAvec(QStringLiteral("/nouveau")), dossier.path(),
                                     &erreur);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("Impossible d'enregistrer la configuration")))
        << erreur.toStdString();
    EXPECT_TRUE(erreur.contains(QDir::toNativeSeparators(fichier))) << erreur.toStdString();
    EXPECT_EQ(lire(fichier), precedent);
    EXPECT_EQ(
        QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("Calorvue.cfg")});
}

INSTANTIATE_TEST_SUITE_P(Verrous, DossierEnLectureSeule,
                         ::testing::Values(Verrou::Permissions, Verrou::Immuable),
                         [](const ::testing::TestParamInfo<Verrou>& info) {
                             return info.param == Verrou::Permissions ? std::string("permissions")
                                                                      : std::string("immuable");
                         });

#endif

// The writer is killed 200 times over, each time once it has reported a random number of
// finished writes, while it goes on writing: the file is each time whole, and holds either
// the last write reported or the one after it, never an older one and never nothing.
TEST(EcritureTuee, fichierToujoursEntier)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString fichier = I_Ofichier::cheminConfig(dossier.path());
    const QByteArray longue = contenuAttendu("/long/" + QByteArray(16000, 'L'));
    const QByteArray courte = contenuAttendu("/c");
    const auto contenuDeLEcriture = [&](qint64 n) { return n % 2 == 1 ? longue : courte; };
    ASSERT_TRUE(I_Ofichier::EcritConfig(globalsAvec(QStringLiteral("/c")), dossier.path()));
    ASSERT_EQ(lire(fichier), courte);

    std::mt19937 hasard(20260115);
    std::uniform_int_distribution<qint64> attendues(1, 6);
    int longs = 0;
    int courts = 0;
    int pendantLaSuivante = 0;
    QStringList restes;
    qsizetype plusDeRestes = 0;
    for (int essai = 0; essai < 200; ++essai) {
        SCOPED_TRACE(essai);
        QProcess ecrivain;
        ecrivain.start(QStringLiteral(ECRIVAIN_CONFIG), {dossier.path()});
        ASSERT_TRUE(ecrivain.waitForStarted()) << ecrivain.errorString().toStdString();
        const qint64 avantLaMort = attendues(hasard);
        QByteArray sortie;
        const auto derniereAnnoncee = [&] {
            const QList<QByteArray> lignes = sortie.split('\n');
            return lignes.size() < 2 ? qint64(0) : lignes.at(lignes.size() - 2).toLongLong();
        };
        while (derniereAnnoncee() < avantLaMort) {
            ASSERT_EQ(ecrivain.state(), QProcess::Running)
                << ecrivain.readAllStandardError().data();
            ecrivain.waitForReadyRead(1000);
            sortie += ecrivain.readAllStandardOutput();
        }
        // SIGKILL on Linux, TerminateProcess on Windows: nothing of the writer runs on.
        ecrivain.kill();
        ASSERT_TRUE(ecrivain.waitForFinished(-1));
        ASSERT_EQ(ecrivain.exitStatus(), QProcess::CrashExit);
        sortie += ecrivain.readAllStandardOutput();

        const qint64 annoncee = derniereAnnoncee();
        const QByteArray contenu = lire(fichier);
        ASSERT_TRUE(contenu == longue || contenu == courte) << contenu.size() << " bytes";
        if (contenu != contenuDeLEcriture(annoncee)) {
            ASSERT_EQ(contenu, contenuDeLEcriture(annoncee + 1));
            ++pendantLaSuivante;
        }
        ++(contenu == longue ? longs : courts);
        restes =
            QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        restes.removeOne(QStringLiteral("Calorvue.cfg"));
        plusDeRestes = std::max(plusDeRestes, restes.size());
    }
    std::cout << "long content " << longs << " times, short " << courts << " times; "
              << pendantLaSuivante << " kills after a write not yet reported; " << restes.size()
              << " files left beside it at the end, at most " << plusDeRestes << std::endl;
    // A kill between naming the finished temporary file and renaming it over the old one
    // leaves that file behind: whole, and never read by the program. On Windows the
    // temporary file has its name from the start, so a kill while writing leaves it
    // partly written: only its name is checked there.
    const QRegularExpression temporaire(QStringLiteral("^Calorvue\\.cfg\\.\\w{6}$"));
    for (const QString& reste : restes) {
        SCOPED_TRACE(reste.toStdString());
        EXPECT_TRUE(temporaire.match(reste).hasMatch());
#ifndef _WIN32
        const QByteArray contenu = lire(QDir(dossier.path()).filePath(reste));
        EXPECT_TRUE(contenu == longue || contenu == courte) << contenu.size() << " bytes";
#endif
    }
}

} // namespace
