#pragma once

#include <QString>
#include <string>

#include "framework/Dialog.h"

// The Location dialog: every field of the settings, and "Save". Texts are
// taken as typed; the drawing pass interprets them. Below them, the
// Locator box shows the Maidenhead locator of the latitude and longitude
// typed, and a locator typed into it fills them in with the centre of its
// square. The locator is no setting: it is neither exchanged nor saved.
class CLocationDlg : public CDialog {
    Q_OBJECT
public:
    CLocationDlg(CAppServices& app, QWidget* parent);

    QString m_strLocation;
    QString m_strLatitude;
    QString m_strLongitude;
    QString m_strRadius;
    int m_bSave = 0;
    int m_bRedLettering = 0;
    int m_bBorders = 0;
    int m_bContinents = 0;
    int m_bLakes = 0;
    int m_bDegrees = 0;
    int m_nMapType = -1;
    int m_bThickLines = 0;

    // The four texts as the settings hold them. A text shown as it came is
    // given back as these bytes, so that one in an older encoding survives.
    std::string m_originalLocation;
    std::string m_originalLatitude;
    std::string m_originalLongitude;
    std::string m_originalRadius;

    // Shows `stored` in `shown`, keeping the bytes in `original`.
    static void LoadText(const char* stored, QString& shown, std::string& original);
    // The bytes to store for `shown`: `original` when the text is as it was
    // shown, else UTF-8.
    static std::string StoredText(const QString& shown, const std::string& original);

    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnLocatorEdited(const QString& text);
    void OnCoordinatesChanged();

    bool m_fillingCoordinates = false;  // from the Locator box
};
