#include "app/LocationDlg.h"

#include "app/KartolaResources.h"
#include "device/TextDecoding.h"
#include "settings/MapSettings.h"

CLocationDlg::CLocationDlg(CAppServices& app, QWidget* parent)
    : CDialog(app, IDD_LOCATION, parent) {}

void CLocationDlg::LoadText(const char* stored, QString& shown, std::string& original) {
    original = stored;
    shown = DecodeText(original);
}

std::string CLocationDlg::StoredText(const QString& shown, const std::string& original) {
    return shown == DecodeText(original) ? original : shown.toUtf8().toStdString();
}

namespace {

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void CLocationDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Each limit leaves room for the terminating zero of the settings field.
    DDX_Text(pDX, IDC_LOCATION, m_strLocation);
    DDV_MaxChars(pDX, Bytes(StoredText(m_strLocation, m_originalLocation)),
                 MapSettings::kLocationSize - 1);
    DDX_Text(pDX, IDC_LATITUDE, m_strLatitude);
    DDV_MaxChars(pDX, Bytes(StoredText(m_strLatitude, m_originalLatitude)),
                 MapSettings::kLatitudeSize - 1);
    DDX_Text(pDX, IDC_LONGITUDE, m_strLongitude);
    DDV_MaxChars(pDX, Bytes(StoredText(m_strLongitude, m_originalLongitude)),
                 MapSettings::kLongitudeSize - 1);
    DDX_Text(pDX, IDC_RADIUS, m_strRadius);
    DDV_MaxChars(pDX, Bytes(StoredText(m_strRadius, m_originalRadius)),
                 MapSettings::kRadiusSize - 1);
    DDX_Check(pDX, IDC_SAVE, m_bSave);
    DDX_Check(pDX, IDC_REDLETTERING, m_bRedLettering);
    DDX_Check(pDX, IDC_BORDERS, m_bBorders);
    DDX_Check(pDX, IDC_CONTINENTS, m_bContinents);
    DDX_Check(pDX, IDC_LAKES, m_bLakes);
    DDX_Check(pDX, IDC_DEGREES, m_bDegrees);
    DDX_Radio(pDX, IDC_AZIMUTH, m_nMapType);
    DDX_Check(pDX, IDC_THICKLINES, m_bThickLines);
}
