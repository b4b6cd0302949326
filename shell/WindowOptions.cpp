/*
 * Saves the shared options and, only once that succeeds, sets `file` to what SavedSettingsFile
 * returns, for the next save.
 */
#include "shell/WindowOptions.h"

#include "shell/TemplateDialog.h"

void WindowOptions::Save() {
    std::string why;
    if (values.Save(file, why)) {
        file = SavedSettingsFile(file);
        return;
    }
    ShowMessage(QStringLiteral("Cannot save %1: %2.")
                    .arg(QString::fromLatin1(kOptionsName), QString::fromLocal8Bit(why)));
}
