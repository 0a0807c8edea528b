#include "dbe/sqlite/DirectoryNames.h"

#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

namespace dbe::detail {

QStringList namesStartingWith(const QString &directory, const QString &prefix, bool regularOnly)
{
    QStringList names;
    DIR *dir = ::opendir(QFile::encodeName(directory).constData());
    if (!dir)
        return names;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN || type == DT_LNK) {
            // Links are followed, as a listing of files follows them.
            struct stat target = {};
            if (::fstatat(fd, entry->d_name, &target, 0) == 0)
                type = S_ISDIR(target.st_mode) ? DT_DIR : S_ISREG(target.st_mode) ? DT_REG : DT_UNKNOWN;
            else
                type = DT_UNKNOWN; // a link to nothing
        }
        if (type == DT_DIR || (regularOnly && type != DT_REG))
            continue;
        names << name;
    }
    ::closedir(dir);
    return names;
}

QString uniqueNamePart()
{
    // Straight from the kernel: a random device object costs more than a use marker's other steps.
    quint32 n = 0;
    if (::getrandom(&n, sizeof n, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof n))
        n = static_cast<quint32>(std::random_device{}());
    return QStringLiteral("%1-%2").arg(::getpid()).arg(n, 8, 16, QLatin1Char('0'));
}

} // namespace dbe::detail
