#include "app/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString FileIn(const QString& folder, const QString& name) {
    const QFileInfo candidate(QDir(folder), name);
    return candidate.isFile() ? QDir::cleanPath(candidate.absoluteFilePath()) : QString();
}

}  // namespace

QString FindShippedDataFile(const QString& name) {
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& folder : {appDir, appDir + QStringLiteral("/../share/kartola"),
                                  QStringLiteral(KARTOLA_INSTALLED_DATA_DIR)}) {
        const QString found = FileIn(folder, name);
        if (!found.isEmpty()) return found;
    }
    return {};
}

QString FindDataFile(const QString& name) {
    QString found = FileIn(QDir::currentPath(), name);
    if (found.isEmpty()) found = FindShippedDataFile(name);
    return found.isEmpty() ? name : found;
}
