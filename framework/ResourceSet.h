#pragma once

#include <QString>
#include <map>
#include <vector>

#include "framework/Resources.h"

// The program's resources by number, registered once at start-up.
struct ResourceSet {
    std::map<UINT, std::vector<MenuItem>> menus;
    std::map<UINT, std::vector<Accelerator>> accelerators;
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, QString> strings;
    std::map<UINT, QString> icons;  // Qt resource paths of the images
};

void AfxSetResources(const ResourceSet* resources);
const ResourceSet& AfxGetResources();
QString AfxLoadString(UINT id);
