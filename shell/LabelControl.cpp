/*
 * Turns kinds of map names on and off. A toggle flips one kind, saves the choice, passes it to the
 * view with the names loaded so far, and redraws. Loaded names stay when a kind is hidden, so
 * showing it again reads no file.
 */
#include "shell/LabelControl.h"

#include <vector>

#include "cli/LabelData.h"
#include "shell/MapView.h"
#include "shell/OptionsSaving.h"
#include "shell/TemplateDialog.h"

LabelControl::LabelControl(MapView& view, QObject& owner, Options& options,
                           SettingsFile& optionsFile)
    : QObject(&owner),
      m_view(view),
      m_options(options),
      m_optionsFile(optionsFile),
      m_choice(ReadLabelChoice(options)),
      m_data(std::make_shared<MapLabelData>()) {
    Apply();
}

void LabelControl::Toggle(bool LabelChoice::*kind) {
    m_choice.*kind = !(m_choice.*kind);
    Save();
    Apply();
    m_view.Redraw();
}

void LabelControl::Apply() {
    // Only the kinds newly shown are read: a file is read, and a problem
    // with it said, once.
    LabelChoice unread;
    unread.countries = m_choice.countries && !m_read.countries;
    unread.prefixes = m_choice.prefixes && !m_read.prefixes;
    if (unread.countries || unread.prefixes) {
        std::vector<QString> warnings;
        const MapLabelData read = LoadMapLabels(unread, warnings);
        // A copy is filled and swapped in, so a holder of the earlier pointer does not see its
        // data change.
        auto data = std::make_shared<MapLabelData>(*m_data);
        if (unread.countries) data->countries = read.countries;
        if (unread.prefixes) data->prefixes = read.prefixes;
        m_data = data;
        // Marked even when loading gave a warning, so a failed file is not tried again.
        m_read.countries = m_read.countries || unread.countries;
        m_read.prefixes = m_read.prefixes || unread.prefixes;
        for (const QString& warning : warnings) ShowMessage(warning + QLatin1Char('.'));
    }
    m_view.SetLabels(m_choice, m_data);
}

void LabelControl::Save() {
    WriteLabelChoice(m_choice, m_options);
    SaveWindowOptions(m_options, m_optionsFile);
}
