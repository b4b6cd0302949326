#pragma once

#include <QString>

#include "framework/Dialog.h"

// The Location dialog: every field of the settings, and "Save". Texts are
// taken as typed; the drawing pass interprets them.
class CLocationDlg : public CDialog {
    Q_OBJECT
public:
    explicit CLocationDlg(QWidget* parent);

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

    void DoDataExchange(CDataExchange* pDX) override;
};
