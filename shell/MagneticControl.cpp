/*
 * Gives the view a magnetic model or takes it away, and stores whether bearings are shown. Turning
 * them on loads the model anew; if that fails, they go back to hidden. The stored value is
 * therefore the outcome, not the request.
 */
#include "shell/MagneticControl.h"

#include <QMainWindow>
#include <QStatusBar>

#include "cli/MagneticAtHome.h"
#include "shell/MapView.h"
#include "shell/OptionsSaving.h"

namespace {

constexpr const char* kSection = "magnetic";
constexpr const char* kShownKey = "shown";

}  // namespace

MagneticControl::MagneticControl(MapView& view, QMainWindow& window, Options& options,
                                 SettingsFile& optionsFile)
    : QObject(&window),
      m_view(view),
      m_window(window),
      m_options(options),
      m_optionsFile(optionsFile),
      m_shown(options.Flag(kSection, kShownKey, false)) {
    // A failure here hides the bearings without changing the options, so the saved choice stays as
    // it was.
    if (m_shown) m_shown = Apply();
}

void MagneticControl::SetShown(bool shown) {
    m_shown = shown;
    if (!Apply()) m_shown = false;
    m_view.Redraw();
    m_options.Set(kSection, kShownKey, m_shown ? "true" : "false");
    SaveWindowOptions(m_options, m_optionsFile);
}

bool MagneticControl::Apply() {
    if (!m_shown) {
        m_view.SetMagneticModel(nullptr);
        return true;
    }
    QString error;
    auto model = LoadShippedMagneticModel(error);
    if (!model) {
        m_window.statusBar()->showMessage(error);
        return false;
    }
    m_view.SetMagneticModel(std::move(model));
    // Asked once the model is in place; a date warning leaves the bearings on.
    const auto magnetic = m_view.MagneticNow();
    if (magnetic) {
        const QString warning = MagneticDateWarning(magnetic->utcSeconds);
        if (!warning.isEmpty()) m_window.statusBar()->showMessage(warning);
    }
    return true;
}
