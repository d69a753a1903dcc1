#pragma once
// The redraw delay: each change of the design arms it (showr), and the seal is
// rendered once when it expires. Two timers make two stages: the first stage
// (600 ms) is not restarted by further changes, so a burst of changes does not
// postpone the render; a change during the second stage (250 ms) starts the
// first stage again.
#include <QObject>
#include <QTimer>

namespace morvi {

class RedrawDelay : public QObject {
    Q_OBJECT
  public:
    // Intervals in milliseconds; tests pass short ones.
    explicit RedrawDelay(int firstStageMs = 600, int secondStageMs = 250,
                         QObject* parent = nullptr);

    // Arms the delay: the first stage runs (a running one keeps its interval),
    // the second stage stops.
    void showr();

    bool firstStageRunning() const { return firstStage_.isActive(); }
    bool secondStageRunning() const { return secondStage_.isActive(); }
    // Milliseconds left of the first stage's running interval (-1 when it is off).
    int firstStageRemainingMs() const { return firstStage_.remainingTime(); }

  signals:
    // The second stage has expired: time to render.
    void expired();

  private:
    void firstStageExpired();  // Timer1Timer
    void secondStageExpired(); // Timer2Timer

    QTimer firstStage_;  // Timer1
    QTimer secondStage_; // Timer2
};

} // namespace morvi
