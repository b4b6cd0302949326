/*
 * Loads the options file into the arguments as starting values, and hands back the Options so its
 * warnings can be printed later.
 */
#include "cli/OptionsFile.h"

#include <QString>
#include <string>

#include "cli/Messages.h"
#include "settings/RingChoice.h"
#include "settings/SettingsLocation.h"

Options ReadOptionsFile(ProgramArguments& arguments) {
    Options options =
        Options::Load(FindSettingsFile(kOptionsName, std::string(), StartPlace::Terminal));
    arguments.request.rings = ReadRingChoice(options);
    const std::string size = options.Text("render", "size", "");
    if (!size.empty()) {
        // Read as --size reads it, by its row of the option table.
        const OptionRow& row = *FindOption("--size");
        QString why;
        // Kept from before the row runs, for the warning to name as the fallback.
        const QSize before = arguments.request.clientSize;
        // The row's own message is dropped, since the warning names section, key and value.
        if (!row.take({&size, 1}, arguments, why)) {
            options.WarnOfValue(
                "render", "size", size, "a size such as 600x400",
                std::to_string(before.width()) + "x" + std::to_string(before.height()));
        }
    }
    return options;
}

void SayOptionsWarnings(const Options& options) {
    // Fail's result is ignored, so a warning does not end the command.
    for (const std::string& warning : options.Warnings()) Fail(0, QString::fromStdString(warning));
}
