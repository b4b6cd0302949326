#include "app/LocationDlg.h"

#include <QLineEdit>

#include "app/KartolaResources.h"
#include "device/TextDecoding.h"
#include "geo/Maidenhead.h"
#include "settings/MapSettings.h"
#include "text/CoordinateText.h"
#include "text/PlaceText.h"

namespace {

QLineEdit* EditOf(const CDialog& dialog, int id) {
    return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id));
}

// The longest locator there is: five pairs.
constexpr int kLocatorMaxChars = 10;

}  // namespace

CLocationDlg::CLocationDlg(CAppServices& app, QWidget* parent)
    : CDialog(app, IDD_LOCATION, parent) {
    QLineEdit* locator = EditOf(*this, IDC_LOCATOR);
    locator->setMaxLength(kLocatorMaxChars);
    connect(locator, &QLineEdit::textEdited, this, &CLocationDlg::OnLocatorEdited);
    for (const int id : {IDC_LATITUDE, IDC_LONGITUDE}) {
        connect(EditOf(*this, id), &QLineEdit::textChanged, this,
                &CLocationDlg::OnCoordinatesChanged);
    }
}

void CLocationDlg::OnLocatorEdited(const QString& text) {
    std::string error;
    const auto centre = LocatorCentre(text.toStdString(), error);
    if (!centre) return;  // half typed, or not a locator: the boxes stay
    m_fillingCoordinates = true;
    EditOf(*this, IDC_LATITUDE)->setText(QString::fromStdString(FormatLatitude(centre->latDeg)));
    EditOf(*this, IDC_LONGITUDE)->setText(QString::fromStdString(FormatLongitude(centre->lonDeg)));
    m_fillingCoordinates = false;
}

// Only a latitude and a longitude written in full have a locator: the
// settings would read some number from any text, but "51:2" with no
// longitude yet is not a place to show.
void CLocationDlg::OnCoordinatesChanged() {
    if (m_fillingCoordinates) return;  // the locator typed stays as typed
    const QString place = EditOf(*this, IDC_LATITUDE)->text() + QLatin1Char(',') +
                          EditOf(*this, IDC_LONGITUDE)->text();
    std::string error;
    const auto position = ParsePlace(place.toStdString(), error);
    EditOf(*this, IDC_LOCATOR)
        ->setText(position ? QString::fromStdString(LocatorOf(*position)) : QString());
}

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
