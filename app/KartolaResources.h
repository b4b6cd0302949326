#pragma once

#include "framework/Resources.h"

// Resource and command numbers of the program.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDD_LOCATION = 130;
constexpr UINT ID_LOCATION = 130;
constexpr UINT ID_REDRAW = 32772;
constexpr UINT AFX_IDS_APP_TITLE = 57344;

// Location dialog controls.
constexpr int IDC_LOCATION = 1000;
constexpr int IDC_LATITUDE = 1001;
constexpr int IDC_LONGITUDE = 1002;
constexpr int IDC_RADIUS = 1003;
constexpr int IDC_SAVE = 1006;
constexpr int IDC_REDLETTERING = 1007;
constexpr int IDC_CONTINENTS = 1008;
constexpr int IDC_BORDERS = 1009;
constexpr int IDC_LAKES = 1010;
constexpr int IDC_DEGREES = 1014;
constexpr int IDC_AZIMUTH = 1017;
constexpr int IDC_MERCATOR = 1018;
constexpr int IDC_THICKLINES = 1019;
constexpr int IDC_LOCATOR = 1020;

// Menu 128, accelerators 128, dialogs 100 and 130, the title strings and the icon.
const ResourceSet& KartolaResources();
