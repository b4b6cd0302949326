/*
 * Exports what the window currently shows by asking for a file and, unless it is a PDF, a picture
 * size, then filling a RenderRequest from the view and passing it to RenderMapToFile. Cancelling
 * either dialog or typing an invalid size ends the export before anything is rendered.
 */
#include "shell/MapExport.h"

#include <QFileDialog>
#include <QInputDialog>

#include "cli/DataFiles.h"
#include "cli/HeadlessRender.h"
#include "cli/OptionTable.h"
#include "device/QtDeviceContext.h"
#include "shell/MapView.h"
#include "shell/TemplateDialog.h"

namespace {

// The file to write; a name typed without a suffix takes the one of the
// file type chosen before the dialog asks whether to replace a file.
QString ChooseFile(QWidget* parent) {
    QFileDialog dialog(parent, QStringLiteral("Export"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PNG image (*.png)"),
                           QStringLiteral("SVG drawing (*.svg)"),
                           QStringLiteral("PDF page (*.pdf)")});
    // Matches the first filter, the one selected at the start; the signal below reports later
    // changes.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& type) {
                         // For "SVG drawing (*.svg)", section gives "svg)" after the "*.", and
                         // chopped drops the bracket, leaving "svg".
                         dialog.setDefaultSuffix(type.section(QStringLiteral("*."), 1).chopped(1));
                     });
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The picture's size: the window's unless the user types another; none
// when the user cancels or types no size (said).
std::optional<QSize> AskSize(const MapView& view, QWidget* parent) {
    bool ok = false;
    const QString typed = QInputDialog::getText(
        parent, QStringLiteral("Export"), QStringLiteral("Size in pixels (width x height):"),
        QLineEdit::Normal, QStringLiteral("%1x%2").arg(view.width()).arg(view.height()), &ok);
    if (!ok) return std::nullopt;
    // Spaces are removed first, so "800 x 600" is parsed as "800x600".
    const auto size = ParseSize(typed.simplified().remove(QLatin1Char(' ')).toStdString());
    if (!size) {
        // The typed text is filled in last, so a percent sign in it is not taken for a place to
        // fill.
        ShowMessage(QStringLiteral("Nothing was exported: the size must be WIDTHxHEIGHT, from "
                                   "1x1 to %1x%1, not %2.")
                        .arg(kMaxImageSide)
                        .arg(typed));
    }
    return size;
}

}  // namespace

void ExportWithDialogs(MapView& view, QWidget* parent) {
    const QString chosen = ChooseFile(parent);
    if (chosen.isEmpty()) return;
    RenderRequest request;
    request.outputPath = WordBytes(chosen);
    if (const auto sun = view.SunInstant()) {
        request.greyLine = true;
        request.sunUtcSeconds = *sun;
    }
    if (const auto magnetic = view.MagneticNow()) {
        request.declinationDeg = magnetic->declinationDeg;
        request.sunUtcSeconds = magnetic->utcSeconds;  // the grey line's, when it is shown
    }
    const ViewChoices shown = view.Choices();
    request.rings = shown.rings;
    request.labels = shown.labels;
    // Without a beam on the map, both fields keep the request's defaults.
    if (shown.beam) {
        request.beamAzimuthDeg = shown.beam->headingDeg;
        request.beamWidthDeg = shown.beam->widthDeg;
    }
    // The path decides the kind, not the filter chosen: "map.pdf" typed under the PNG filter skips
    // the size question.
    if (OutputKindOf(request.outputPath) != OutputKind::Pdf) {
        const auto size = AskSize(view, parent);
        // Silent, because the user cancelled or AskSize has already said what was wrong.
        if (!size) return;
        request.clientSize = *size;
    }
    QString error;
    // The settings and the path targets come straight from the view, beside the request, so
    // unsaved changes to them are exported too.
    if (!RenderMapToFile(request, view.Settings(), view.PathTargets(), error))
        ShowMessage(QStringLiteral("Nothing was exported: %1.").arg(error));
}
