#pragma once

#include <QString>
#include <map>
#include <vector>

#include "framework/Resources.h"

// The program's resources by number, given to the application.
struct ResourceSet {
    std::map<UINT, std::vector<MenuItem>> menus;
    std::map<UINT, std::vector<Accelerator>> accelerators;
    std::map<UINT, DialogTemplate> dialogs;
    std::map<UINT, QString> strings;
    std::map<UINT, QString> icons;  // Qt resource paths of the images

    // String `id`; empty when there is none.
    QString String(UINT id) const {
        const auto found = strings.find(id);
        return found != strings.end() ? found->second : QString();
    }
};
