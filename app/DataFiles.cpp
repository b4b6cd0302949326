#include "app/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

std::string CurrentFolder() {
    char* folder = ::getcwd(nullptr, 0);
    if (folder == nullptr) return ".";
    std::string bytes(folder);
    std::free(folder);
    return bytes;
}

std::string Bytes(const QString& path) { return QFile::encodeName(QDir::cleanPath(path)).toStdString(); }

}  // namespace

std::string FindDataFilePath(const std::string& name) {
    const QString appDir = QCoreApplication::applicationDirPath();
    const std::string folders[] = {
        CurrentFolder(),
        Bytes(appDir),
        Bytes(appDir + QStringLiteral("/../share/kartola")),
        KARTOLA_INSTALLED_DATA_DIR,
    };
    for (const std::string& folder : folders) {
        const std::string candidate = (folder == "/" ? "" : folder) + "/" + name;
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return candidate;
    }
    return name;
}

QString FindDataFile(const QString& name) {
    return QFile::decodeName(QByteArray::fromStdString(FindDataFilePath(QFile::encodeName(name).toStdString())));
}
