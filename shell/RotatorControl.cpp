/*
 * Joins the rotator client to the map window. The client's state, position and accepted-command
 * signals end in ShowState, which writes the status label, refreshes the beam and emits
 * linkChanged. An address, kept or typed, goes through Connect, which gives the map its turn
 * callback and starts the link; the map's turns then come back through TurnTo. m_shownBeam holds
 * the beam last given to the map and decides whether a redraw is needed.
 */
#include "shell/RotatorControl.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include "cli/RotatorCommand.h"
#include "rotator/RotatorStatus.h"
#include "shell/MapView.h"
#include "shell/OptionsSaving.h"
#include "shell/ValueDialog.h"
#include "text/DecimalText.h"
#include "text/PathText.h"

namespace {

constexpr const char* kSection = "rotator";
constexpr double kNarrowestBeamDeg = 1;
constexpr double kWidestBeamDeg = 360;
// How long a refusal or a link's trouble stays in the status bar.
constexpr int kMessageMs = 15000;

// The parser's own error is dropped, since AddressFault gives the user one fixed wording.
std::optional<RotatorArguments> AddressOf(const QString& text) {
    RotatorArguments address;
    QString error;
    if (!ParseRotatorAddress(text.toStdString(), address, error)) return std::nullopt;
    return address;
}

QString AddressFault(const QString& text) {
    if (AddressOf(text)) return {};
    return QStringLiteral(
        "Give the rotator as HOST:PORT, with a port from 1 to 65535 "
        "(Hamlib's rotctld listens on 4533).");
}

std::optional<double> BeamWidthOf(const QString& text) {
    const std::string bytes = text.toStdString();
    std::size_t consumed = 0;
    const double widthDeg = ReadDecimalPrefix(bytes, &consumed);
    // The number must fill the whole text, so anything left over, as in "30x", refuses it. The
    // range is tested through negated comparisons because NaN fails both of them and is refused
    // too.
    if (bytes.empty() || consumed != bytes.size() || !(widthDeg >= kNarrowestBeamDeg) ||
        !(widthDeg <= kWidestBeamDeg)) {
        return std::nullopt;
    }
    return widthDeg;
}

QString BeamWidthFault(const QString& text) {
    if (BeamWidthOf(text)) return {};
    return QStringLiteral("Give the beam's width in degrees, from 1 to 360.");
}

}  // namespace

// m_client is built on m_clock, so the header must keep m_clock declared before it.
RotatorControl::RotatorControl(MapView& view, QMainWindow& window, Options& options,
                               SettingsFile& optionsFile)
    : QObject(&window),
      m_view(view),
      m_window(window),
      m_options(options),
      m_optionsFile(optionsFile),
      m_client(m_clock) {
    m_beamWidthDeg = options.Number(kSection, "beamwidth", kDefaultBeamWidthDeg, kNarrowestBeamDeg,
                                    kWidestBeamDeg);
    const std::string address = options.Text(kSection, "address", "");
    // A kept address that does not parse only adds a warning: m_address stays empty and no link is
    // started.
    if (!address.empty() && !AddressOf(QString::fromStdString(address))) {
        options.WarnOfValue(kSection, "address", address, "HOST:PORT", "no rotator");
    }
    connect(&m_client, &RotatorClient::stateChanged, this, &RotatorControl::ShowState);
    connect(&m_client, &RotatorClient::positionChanged, this, &RotatorControl::ShowState);
    connect(&m_client, &RotatorClient::commandAccepted, this, &RotatorControl::ShowState);
    connect(&m_client, &RotatorClient::commandFailed, this, &RotatorControl::Say);
    // The tooltip keeps the warning after the status bar's message has timed out; an empty warning
    // clears the tooltip and says nothing.
    connect(&m_client, &RotatorClient::warningChanged, this, [this](const QString& warning) {
        if (!warning.isEmpty()) Say(warning);
        Status().setToolTip(warning);
    });
    // Comes after the signals are connected, so that nothing the client reports from connectTo on
    // is missed.
    if (AddressOf(QString::fromStdString(address))) {
        m_address = QString::fromStdString(address);
        Connect();
    }
}

bool RotatorControl::Linked() const {
    return m_client.state() == RotatorState::Ready || m_client.state() == RotatorState::Moving;
}

void RotatorControl::AskAddress() {
    ValueDialog dialog(QStringLiteral("Rotator"), QStringLiteral("rotctld at HOST:PORT"),
                       m_address.isEmpty() ? QStringLiteral("localhost:4533") : m_address,
                       AddressFault, &m_window);
    if (!dialog.exec()) return;
    m_address = dialog.Value();
    Save();
    Connect();
}

void RotatorControl::AskBeamWidth() {
    ValueDialog dialog(QStringLiteral("Beam width"), QStringLiteral("Beam width in degrees"),
                       QString::number(m_beamWidthDeg), BeamWidthFault, &m_window);
    if (!dialog.exec()) return;
    // Dereferenced unchecked: this relies on the dialog closing with OK only on a text that
    // BeamWidthFault passes, which uses the same parser.
    m_beamWidthDeg = *BeamWidthOf(dialog.Value());
    Save();
    ShowBeam();
}

void RotatorControl::Stop() {
    if (Linked()) m_client.stop();
}

void RotatorControl::Connect() {
    const std::optional<RotatorArguments> address = AddressOf(m_address);
    if (!address) return;
    // The map gets its turn callback only here, after the address has parsed, so without a rotator
    // this class gives it none.
    m_view.SetAntennaTurner([this](double bearingDeg) { TurnTo(bearingDeg); });
    m_client.connectTo(QString::fromStdString(address->host), address->port);
    ShowState();
}

void RotatorControl::TurnTo(double bearingDeg) {
    // Takes away an earlier refusal, which would otherwise seem to answer the new command.
    m_window.statusBar()->clearMessage();
    m_client.turnTo(bearingDeg);
}

void RotatorControl::ShowState() {
    const auto position = m_client.position();
    const std::optional<double> azDeg =
        position ? std::optional<double>(position->azDeg) : std::nullopt;
    Status().setText(RotatorStatusText(m_client.state(), azDeg, m_client.commandedAzDeg()));
    Status().setEnabled(m_client.state() != RotatorState::Offline);
    ShowBeam();
    emit linkChanged();
}

// The beam as the status line gives it, to the degree: a poll that moves
// the heading by less, or does not move it, draws nothing.
void RotatorControl::ShowBeam() {
    const auto position = m_client.position();
    std::optional<AntennaBeam> beam;
    // Without a link or a position the beam stays empty, and that empty value goes to the map if a
    // beam was shown before.
    if (Linked() && position) {
        beam = AntennaBeam{double(ShownDegree(position->azDeg)), m_beamWidthDeg, std::nullopt};
        if (const auto commanded = m_client.commandedAzDeg())
            beam->commandedDeg = double(ShownDegree(*commanded));
    }
    if (beam == m_shownBeam) return;
    m_shownBeam = beam;
    m_view.SetBeam(beam);
    m_view.Redraw();
}

void RotatorControl::Say(const QString& message) {
    m_window.statusBar()->showMessage(message, kMessageMs);
}

void RotatorControl::Save() {
    m_options.Set(kSection, "address", m_address.toStdString());
    // QString::number keeps six significant digits: a width typed as 12.345678 is stored as
    // 12.3457, while m_beamWidthDeg keeps the full value for this run.
    m_options.Set(kSection, "beamwidth", QString::number(m_beamWidthDeg).toStdString());
    SaveWindowOptions(m_options, m_optionsFile);
}

QLabel& RotatorControl::Status() {
    // Made on first use because statusBar() creates the window's bar when it has none; an earlier
    // call would give a bar to a window without a rotator.
    if (m_status == nullptr) {
        m_status = new QLabel(&m_window);
        m_window.statusBar()->addPermanentWidget(m_status);
    }
    return *m_status;
}
