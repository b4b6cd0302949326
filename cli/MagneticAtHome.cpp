/*
 * Finds the model file, loads it and asks it for the declination at home. DeclinationAtHome leaves
 * with nothing when loading fails, so `warning` is written only once a model is at hand, and a
 * date outside the model's range does not stop the answer.
 */
#include "cli/MagneticAtHome.h"

#include <QFile>
#include <QFileInfo>

#include "cli/DataFiles.h"
#include "geo/MagneticDeclination.h"
#include "text/InstantText.h"

std::shared_ptr<const MagneticDeclination> LoadShippedMagneticModel(QString& error) {
    const QString name = QLatin1String(MagneticDeclination::kModelName) + QStringLiteral(".wmm");
    const QString modelFile = FindShippedDataFile(name);
    // The reason reported when no file is found, as Load is then not called.
    std::string why = "not installed";
    std::shared_ptr<const MagneticDeclination> model;
    if (!modelFile.isEmpty()) {
        model = MagneticDeclination::Load(
            QFile::encodeName(QFileInfo(modelFile).path()).toStdString(), why);
    }
    if (!model) {
        // A file that was found is named with its full path, so the user sees which copy failed.
        error = QStringLiteral("cannot read the magnetic model %1: %2")
                    .arg(modelFile.isEmpty() ? name : modelFile, QString::fromStdString(why));
    }
    return model;
}

QString MagneticDateWarning(std::int64_t utcSeconds) {
    if (MagneticDeclination::Covers(utcSeconds)) return {};
    return QStringLiteral(
               "the magnetic model WMM2025 is made for 2024-11-13 to 2029-11-13, not "
               "%1: its bearings may be out by a degree or more")
        .arg(QString::fromStdString(InstantDateText(utcSeconds)));
}

std::optional<double> DeclinationAtHome(LatLon home, std::int64_t utcSeconds, QString& error,
                                        QString& warning) {
    const auto model = LoadShippedMagneticModel(error);
    if (!model) return std::nullopt;
    warning = MagneticDateWarning(utcSeconds);
    return model->DeclinationDeg(home, utcSeconds);
}
