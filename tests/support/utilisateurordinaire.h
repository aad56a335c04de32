// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// File permissions as an ordinary user sees them, in a test process that the
// superuser runs (as CI does): while a CommeUtilisateurOrdinaire lives, the
// effective user and group are "nobody", without supplementary groups; they
// come back when it ends. For an ordinary user it changes nothing.
// Only the effective identity changes, so the superuser is restored afterwards.

#ifdef _WIN32

// Windows has no superuser to step down from: nothing changes.
class CommeUtilisateurOrdinaire
{
public:
    bool ok() const { return true; }
};

#else

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

class CommeUtilisateurOrdinaire
{
public:
    CommeUtilisateurOrdinaire()
    {
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        uid_t utilisateur = 65534;
        gid_t groupe = 65534;
        if (const passwd* nobody = ::getpwnam("nobody")) {
            utilisateur = nobody->pw_uid;
            groupe = nobody->pw_gid;
        }
        m_groupe = ::getegid();
        const int n = ::getgroups(0, nullptr);
        m_groupes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        if (n > 0 && ::getgroups(n, m_groupes.data()) != n)
            return;
        m_actif = ::setgroups(0, nullptr) == 0 && ::setegid(groupe) == 0;
        m_ok = m_actif && ::seteuid(utilisateur) == 0;
    }

    ~CommeUtilisateurOrdinaire()
    {
        if (!m_actif)
            return;
        [[maybe_unused]] const int u = ::seteuid(0);
        [[maybe_unused]] const int g = ::setegid(m_groupe);
        [[maybe_unused]] const int s = ::setgroups(m_groupes.size(), m_groupes.data());
    }

    CommeUtilisateurOrdinaire(const CommeUtilisateurOrdinaire&) = delete;
    CommeUtilisateurOrdinaire& operator=(const CommeUtilisateurOrdinaire&) = delete;

    // False when the identity could not be changed.
    bool ok() const { return m_ok; }

private:
    bool m_actif = false;
    bool m_ok = false;
    gid_t m_groupe = 0;
    std::vector<gid_t> m_groupes;
};

#endif
