/*
 * Keeps the map's sun instant in step with the user's choice and the clock. Each user action
 * changes the choice, saves it and then applies it; applying starts or stops the timer, hands the
 * view an instant or none, and redraws. A tick compares minutes and applies again when the drawn
 * one is out of date.
 */
#include "shell/GreyLineControl.h"

#include <QWidget>

#include "shell/MapView.h"
#include "shell/TemplateDialog.h"
#include "shell/TimeDialog.h"
#include "shell/UtcClock.h"

namespace {

constexpr int kTickMs = 1000;
constexpr std::int64_t kMinuteSeconds = 60;

// The minute an instant falls in, also before 1970.
std::int64_t MinuteOf(std::int64_t utcSeconds) {
    // Rounds down, where plain division would round towards zero: -1 gives -(60 / 60) = -1 and -61
    // gives -(120 / 60) = -2.
    return utcSeconds >= 0 ? utcSeconds / kMinuteSeconds
                           : -((-utcSeconds + kMinuteSeconds - 1) / kMinuteSeconds);
}

}  // namespace

GreyLineControl::GreyLineControl(MapView& view, QWidget& window, const UtcClock& clock,
                                 Options& options, SettingsFile optionsFile)
    : QObject(&window),
      m_view(view),
      m_window(window),
      m_clock(clock),
      m_optionsFile(std::move(optionsFile)),
      m_choice(ReadGreyLineChoice(options)) {
    m_options = options;
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &GreyLineControl::OnTick);
    if (m_choice.shown) Apply();
}

void GreyLineControl::SetShown(bool shown) {
    m_choice.shown = shown;
    Save();
    Apply();
}

void GreyLineControl::AskTime() {
    TimeDialog dialog(QString::fromStdString(m_choice.frozenTime), &m_window);
    if (!dialog.exec()) return;
    m_choice.frozenTime = dialog.Time();
    Save();
    Apply();
}

void GreyLineControl::FollowClock() {
    m_choice.frozenTime.clear();
    Save();
    Apply();
}

void GreyLineControl::Apply() {
    const bool following = m_choice.shown && m_choice.frozenTime.empty();
    if (following) {
        m_tick.start();
    } else {
        m_tick.stop();
    }
    const std::int64_t now = m_clock.NowUtcSeconds();
    // Whole minutes, so that seconds alone cause no redraw: 125 seconds is minute 2, drawn as 120
    // while following.
    m_drawnMinute = MinuteOf(now);
    if (!m_choice.shown) {
        m_view.SetSunInstant(std::nullopt);
    } else {
        // On the clock the minute is drawn, as the caption says it.
        m_view.SetSunInstant(following ? m_drawnMinute * kMinuteSeconds
                                       : m_choice.SunUtcSeconds(now));
    }
    m_view.Redraw();
}

void GreyLineControl::OnTick() {
    // The drawn minute stays old meanwhile, so the first tick after restoring finds a difference
    // and redraws.
    if (m_window.isMinimized()) return;
    if (MinuteOf(m_clock.NowUtcSeconds()) != m_drawnMinute) Apply();
}

void GreyLineControl::Save() {
    // Read afresh: the other controls save their own sections of the file.
    m_options = Options::Load(m_optionsFile);
    WriteGreyLineChoice(m_choice, m_options);
    std::string why;
    // A failed save is only reported; the choice still holds in the window.
    if (m_options.Save(m_optionsFile, why)) {
        m_optionsFile = SavedSettingsFile(m_optionsFile);
        return;
    }
    ShowMessage(QStringLiteral("Cannot save %1: %2.")
                    .arg(QString::fromLatin1(kOptionsName), QString::fromLocal8Bit(why)));
}
