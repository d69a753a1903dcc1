#include "editor/redraw_delay.h"

namespace morvi {

RedrawDelay::RedrawDelay(int firstStageMs, int secondStageMs, QObject* parent) : QObject(parent) {
    firstStage_.setObjectName(QStringLiteral("Timer1"));
    secondStage_.setObjectName(QStringLiteral("Timer2"));
    // Intervals are lower bounds: coarse timers may fire up to 5 % early.
    firstStage_.setTimerType(Qt::PreciseTimer);
    secondStage_.setTimerType(Qt::PreciseTimer);
    firstStage_.setInterval(firstStageMs);
    secondStage_.setInterval(secondStageMs);
    connect(&firstStage_, &QTimer::timeout, this, &RedrawDelay::firstStageExpired);
    connect(&secondStage_, &QTimer::timeout, this, &RedrawDelay::secondStageExpired);
    // The second stage is on when the window is made; the start-up's showr
    // switches it off again.
    secondStage_.start();
}

void RedrawDelay::showr() {
    // QTimer::start restarts a running timer; a running first stage must keep
    // its interval.
    if (!firstStage_.isActive()) firstStage_.start();
    secondStage_.stop();
}

void RedrawDelay::firstStageExpired() {
    firstStage_.stop();
    secondStage_.start();
}

void RedrawDelay::secondStageExpired() {
    secondStage_.stop();
    emit expired();
}

} // namespace morvi
