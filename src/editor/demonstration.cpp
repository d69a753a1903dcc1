/*
 * Runs a demonstration on the main window, either recording or playing. chooseMode picks the mode
 * and starts a timer, whose ticks drive the recorder or the player; handle then acts on the
 * resulting step. A second timer limits the pauses of playback. While a mode runs, an
 * application-wide event filter passes typed text to the recorder and the release of Esc to the
 * player.
 */
#include "editor/demonstration.h"

#include "output/dialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace morvi {

Demonstration::Demonstration(QWidget& window, DemoInput* input, QString unavailable,
                             Dialogs& dialogs, QObject* parent)
    : QObject(parent), window_(window), input_(input), unavailable_(std::move(unavailable)),
      dialogs_(dialogs) {
    tickTimer_.setObjectName(QStringLiteral("Timer3"));
    tickTimer_.setInterval(80);
    pauseTimer_.setObjectName(QStringLiteral("Timer4"));
    pauseTimer_.setInterval(2000);
    connect(&tickTimer_, &QTimer::timeout, this, &Demonstration::tick);
    connect(&pauseTimer_, &QTimer::timeout, this, &Demonstration::endPause);
    // The first period starts here, not at a pause record: a pause met 1500 ms from now lasts
    // about 500 ms, a later one the full 2000 ms.
    pauseTimer_.start();
}

Demonstration::~Demonstration() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void Demonstration::chooseMode(const QString& firstArgument, bool demoBoxTicked,
                               const QString& path) {
    if (shown_) return;
    // Set before anything can fail, so a second call does nothing even if the mode could not
    // start.
    shown_ = true;
    const bool record = firstArgument == QLatin1String("rec");
    // Recording wins: with "rec" as the argument a ticked demo box is ignored.
    const bool play = !record && (firstArgument == QLatin1String("demo") || demoBoxTicked);
    if (!record && !play) return;
    if (input_ == nullptr) {
        dialogs_.message(unavailable_);
        return;
    }
    QString error;
    bool started = false;
    if (record) {
        recorder_.emplace(*input_);
        started = recorder_->start(path, &error);
    } else {
        player_.emplace(*input_);
        started = player_->start(path, &error);
    }
    if (!started) {
        dialogs_.error(error);
        return;
    }
    QCoreApplication::instance()->installEventFilter(this);
    tickTimer_.start();
}

void Demonstration::tick() {
    // Cursor positions belong to the screen, so the window is held in the same corner in both
    // modes and a replayed click meets the control it was recorded on.
    window_.move(0, 0);
    QString error;
    if (recording()) {
        handle(recorder_->tick(&error), error);
    } else if (playing()) {
        handle(player_->tick(&error), error);
    }
    emit ticked();
}

void Demonstration::endPause() {
    if (player_) player_->endPause();
    // The timer repeats by default; stopping it here makes one timeout end one pause.
    pauseTimer_.stop();
}

void Demonstration::handle(DemoStep step, const QString& error) {
    switch (step) {
    case DemoStep::Going:
        break;
    case DemoStep::Paused:
        // A pause met during Timer4's first period ends with that period.
        if (!pauseTimer_.isActive()) pauseTimer_.start();
        break;
    case DemoStep::Over:
        stop();
        break;
    case DemoStep::Failed:
        // Stopped before the message: its box runs the timers, and the failing
        // file operation must not be tried again at every tick.
        stop();
        dialogs_.error(error);
        break;
    }
}

void Demonstration::stop() {
    tickTimer_.stop();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool Demonstration::eventFilter(QObject* watched, QEvent* event) {
    const bool typing = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
    // An application-wide filter can see one key press several times as it passes from object to
    // object. Taking it at the focus object alone records a character once.
    if (typing && recording() && watched == QGuiApplication::focusObject()) {
        if (const std::optional<DemoEditor> editor = input_->focusedEditor()) {
            // An input method hands over its text whole rather than key by key.
            const QString text = event->type() == QEvent::KeyPress
                                     ? static_cast<QKeyEvent*>(event)->text()
                                     : static_cast<QInputMethodEvent*>(event)->commitString();
            QString error;
            const DemoStep step = recorder_->typed(*editor, text, &error);
            if (step == DemoStep::Failed) handle(step, error);
        }
    } else if (event->type() == QEvent::KeyRelease && playing()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        // A held key may send auto-repeat releases, which do not count, and neither does Esc
        // released in another window such as a dialog.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat() && widget != nullptr &&
            widget->window() == &window_)
            player_->escapeReleased();
    }
    // The event is passed on, so the editor still receives the typed text.
    return QObject::eventFilter(watched, event);
}

} // namespace morvi
