#include "app/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString FindDataFile(const QString& name) {
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList folders = {
        QDir::currentPath(),
        appDir,
        appDir + QStringLiteral("/../share/kartola"),
        QStringLiteral(KARTOLA_INSTALLED_DATA_DIR),
    };
    for (const QString& folder : folders) {
        const QFileInfo candidate(QDir(folder), name);
        if (candidate.isFile()) return QDir::cleanPath(candidate.absoluteFilePath());
    }
    return name;
}
