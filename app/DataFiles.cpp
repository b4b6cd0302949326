#include "app/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "settings/MapSettings.h"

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

bool CheckReadableFile(const QString& path, const char* what, QString& error) {
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("%1 %2 does not exist").arg(QLatin1String(what), path);
    } else if (!info.isFile()) {
        error = QStringLiteral("%1 %2 is not a file").arg(QLatin1String(what), path);
    } else if (!info.isReadable()) {
        error = QStringLiteral("%1 %2 cannot be read").arg(QLatin1String(what), path);
    }
    return error.isEmpty();
}

bool LoadSettings(const QString& path, MapSettings& settings, QString& error) {
    if (path.isEmpty()) {
        settings.Load("world.loc");
        return true;
    }
    if (!CheckReadableFile(path, "settings file", error)) return false;
    settings.Load(path.toStdString());
    return true;
}
