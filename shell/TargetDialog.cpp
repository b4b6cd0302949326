/*
 * Reads a typed place, shows what it is from home, and adds or removes paths on the map. Each edit
 * runs OnTargetEdited, which renews m_target through Read and enables the add button only while
 * there is a target. AddPath and RemovePath change the map's paths, and ListPaths then rebuilds
 * the list box from them, so that a row number serves as the path's index in the map.
 */
#include "shell/TargetDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <string>

#include "settings/MapRequestFromSettings.h"
#include "shell/MapView.h"
#include "text/PathText.h"
#include "text/PlaceText.h"

TargetDialog::TargetDialog(MapView& view, HelpWindow& help, QWidget* parent)
    : TemplateDialog(TargetTemplate(), help, parent), m_view(view) {
    const MapRequest request = MapRequestFromSettings(view.Settings());
    // Home is taken once, as the dialog is built; the facts and the list are worked out from this
    // copy for as long as it lives.
    m_home = {request.homeLatDeg, request.homeLonDeg};
    auto* target = qobject_cast<QLineEdit*>(Control(kTargetBox));
    connect(target, &QLineEdit::textEdited, this, &TargetDialog::OnTargetEdited);
    connect(qobject_cast<QPushButton*>(Control(kAddPathButton)), &QPushButton::clicked, this,
            &TargetDialog::AddPath);
    connect(qobject_cast<QPushButton*>(Control(kRemovePathButton)), &QPushButton::clicked, this,
            &TargetDialog::RemovePath);
    // Keeps QLabel from guessing at rich text when a reason or a name holds markup characters.
    qobject_cast<QLabel*>(Control(kTargetFacts))->setTextFormat(Qt::PlainText);
    // Run on an empty text to start with the add button disabled, and to say at once when home is
    // off the earth.
    OnTargetEdited(QString());
    ListPaths();
}

void TargetDialog::OnTargetEdited(const QString& text) {
    QString facts;
    // Dropped before reading, so that a text that is no place cannot leave the previous target for
    // AddPath.
    m_target.reset();
    const std::string typed = text.trimmed().toStdString();
    if (!IsOnEarth(m_home)) {
        facts = QStringLiteral("Home lies off the earth: set it in the Location dialog.");
    } else if (!typed.empty()) {
        m_target = Read(typed, facts);
    }
    qobject_cast<QLabel*>(Control(kTargetFacts))->setText(facts);
    Control(kAddPathButton)->setEnabled(m_target.has_value());
}

std::optional<LatLon> TargetDialog::Read(const std::string& typed, QString& facts) {
    // The form of the text alone picks the reader: one that reads as a callsign but does not
    // resolve is not tried as a place.
    if (!ReadsAsCallsign(typed)) {
        std::string why;
        const auto place = ParsePlace(typed, why);
        facts = place ? QString::fromStdString(PositionReadout(m_home, *place, m_view.TextStyle()))
                      : QStringLiteral("Not a place: ") + QString::fromStdString(why);
        return place;
    }
    QString why;
    int status = 0;
    const std::optional<Target> target = m_resolver.Resolve(typed, why, status);
    if (!target) {
        // The box shows the call: the country file's own trouble alone is said.
        facts =
            QStringLiteral("Not a place: ") +
            (status == 1 ? why
                         : QStringLiteral("no callsign or prefix of the country file begins it"));
        return std::nullopt;
    }
    std::string said;
    if (target->dxcc) {
        const DxccMatch& entity = *target->dxcc;
        said = entity.entity->name + " (" + entity.entity->prefix + "), CQ " +
               std::to_string(entity.cqZone) + " ITU " + std::to_string(entity.ituZone) + "\n";
    }
    said += PositionReadout(m_home, target->position, m_view.TextStyle());
    facts = QString::fromStdString(said);
    return target->position;
}

void TargetDialog::AddPath() {
    if (!m_target) return;
    m_view.AddPath(*m_target);
    ListPaths();
    auto* list = qobject_cast<QListWidget*>(Control(kPathList));
    // Selects the last row, which is the new path as long as the map adds paths at the end.
    list->setCurrentRow(list->count() - 1);
}

void TargetDialog::RemovePath() {
    const int row = qobject_cast<QListWidget*>(Control(kPathList))->currentRow();
    // currentRow is -1 when nothing is selected, and must not reach the cast to an unsigned index.
    if (row < 0) return;
    m_view.RemovePath(static_cast<std::size_t>(row));
    ListPaths();
}

// Each path by its target's readout line and its label on the map.
void TargetDialog::ListPaths() {
    auto* list = qobject_cast<QListWidget*>(Control(kPathList));
    const int row = list->currentRow();
    list->clear();
    for (const LatLon& target : m_view.PathTargets()) {
        const PathTextStyle style = m_view.TextStyle();
        const std::string place = PositionReadout(m_home, target, style);
        const std::string label = PathLabel(PathFromHome(m_home, target), style);
        // Only the readout's first line is listed; with no line break, find gives npos and substr
        // takes it whole.
        list->addItem(QString::fromStdString(place.substr(0, place.find('\n')) + "  " + label));
    }
    // Keeps the selection near where it was: after removing row 2 of three paths, min(2, 1)
    // selects row 1. An empty list gives -1, no selection.
    list->setCurrentRow(std::min(row, list->count() - 1));
    Control(kRemovePathButton)->setEnabled(list->count() > 0);
}
