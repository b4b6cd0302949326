/*
 * Saves the options and moves the caller's file on to the saved one only on success; a failure
 * gives its reason.
 */
#include "shell/OptionsSaving.h"

#include <QString>
#include <string>

#include "shell/TemplateDialog.h"

void SaveWindowOptions(const Options& options, SettingsFile& file) {
    std::string why;
    if (options.Save(file, why)) {
        file = SavedSettingsFile(file);
        return;
    }
    ShowMessage(QStringLiteral("Cannot save %1: %2.")
                    .arg(QString::fromLatin1(kOptionsName), QString::fromLocal8Bit(why)));
}
