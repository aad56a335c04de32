// SPDX-FileCopyrightText: Les auteurs de Calorvue
// SPDX-License-Identifier: GPL-3.0-or-later

// A file system that never answers, like a network share whose server is gone:
// it mounts, then every request waits for ever. Run in the foreground, single
// threaded: lecteur_muet -f -s -o fsname=//serveur/partage,subtype=muet DOSSIER
// It ends on SIGKILL only; the kernel then fails the requests still waiting.
#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <unistd.h>

namespace {

[[noreturn]] void attendre()
{
    for (;;)
        pause();
}

int getattr(const char*, struct stat*, fuse_file_info*)
{
    attendre();
}

int statfs(const char*, struct statvfs*)
{
    attendre();
}

int opendir(const char*, fuse_file_info*)
{
    attendre();
}

} // namespace

int main(int argc, char* argv[])
{
    fuse_operations operations{};
    operations.getattr = getattr;
    operations.statfs = statfs;
    operations.opendir = opendir;
    return fuse_main(argc, argv, &operations, nullptr);
}
