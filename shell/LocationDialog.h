#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "settings/MapSettings.h"
#include "settings/SettingsLocation.h"
#include "shell/TemplateDialog.h"

class QLineEdit;

// The Location dialog: every field of the settings, and "Save". It edits a
// copy of the settings, handed back by settings() after OK. Texts are
// taken as typed; the drawing pass interprets them. Below them, the
// Locator box shows the Maidenhead locator of the latitude and longitude
// typed, and a locator typed into it fills them in with the centre of its
// square. The locator is no setting: it is neither kept nor saved. A line
// at the foot names the settings file in use and where "Save" writes.
class LocationDialog : public TemplateDialog {
    Q_OBJECT
public:
    LocationDialog(const MapSettings& settings, const SettingsFile& file, HelpWindow& help,
                   QWidget* parent);

    const MapSettings& settings() const { return m_settings; }
    // Whether "Save" was ticked: the settings go to the file's save path.
    bool SaveTicked() const;

    void accept() override;

private:
    // Each binding shows a field of the copy in its box now and puts the
    // box's value back into the field on OK, or refuses OK (false).
    template <std::size_t N>
    void BindText(int id, char (&field)[N]);
    void BindCheck(int id, std::int32_t& field);
    void BindRadio(int firstId, std::int32_t& field);
    QLineEdit* Edit(int id) const;
    void OnLocatorEdited(const QString& text);
    void OnCoordinatesChanged();
    void AddFileNote(const SettingsFile& file);
    // Beside the Locator box: why the locator typed is none, or nothing.
    void SetLocatorStatus(const QString& text);

    MapSettings m_settings;
    std::vector<std::function<bool()>> m_takeBack;
    bool m_fillingCoordinates = false;  // from the Locator box
};
