#pragma once
// The demonstration modes of the main window. Started with the argument "rec",
// the program records the cursor, clicks, pauses and the characters typed into
// the three editors into the file "demo"; started with "demo", it plays that
// file back. One 80 ms timer (Timer3) drives both; a 2000 ms timer (Timer4)
// ends the pauses of a playback. The mode is chosen once, when the main window
// is first shown, and runs at most once.
#include "editor/demo_player.h"
#include "editor/demo_recorder.h"
#include "platform/demo_input.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

class QWidget;

namespace morvi {

class Dialogs;

class Demonstration : public QObject {
    Q_OBJECT
  public:
    // window: the main window, kept at the screen's top-left corner while a mode
    // runs, so that recorded positions meet the same controls on playback; Esc
    // released inside it ends a playback. input: the system's input, or null
    // where there is none, in which case `unavailable` is the one message a
    // mode gives. Timer4 starts here with its first period.
    Demonstration(QWidget& window, DemoInput* input, QString unavailable, Dialogs& dialogs,
                  QObject* parent = nullptr);
    ~Demonstration() override;

    // FormShow: chooses the mode, the first time only: "rec" records (and
    // wins), "demo" or a ticked "Demo" box plays; any other argument starts
    // nothing. `path` is the demonstration file. A file that cannot be created
    // or opened gives one error and starts nothing.
    void chooseMode(const QString& firstArgument, bool demoBoxTicked,
                    const QString& path = QStringLiteral("demo"));

    bool recording() const { return recorder_ && recorder_->recording(); }
    bool playing() const { return player_ && player_->playing(); }
    bool paused() const { return player_ && player_->paused(); }
    QTimer& tickTimer() { return tickTimer_; }   // Timer3
    QTimer& pauseTimer() { return pauseTimer_; } // Timer4

    // Timer3Timer: one tick of the mode that runs.
    void tick();
    // Timer4Timer: the end of a pause (and of Timer4's first period).
    void endPause();

  signals:
    // After each tick of Timer3.
    void ticked();

  protected:
    // While a mode runs: key presses and input-method text reaching an editor
    // (recorded) and Esc released on the main window (ends a playback).
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void handle(DemoStep step, const QString& error);
    void stop();

    QWidget& window_;
    DemoInput* input_;
    QString unavailable_;
    Dialogs& dialogs_;
    QTimer tickTimer_;  // Timer3, 80 ms
    QTimer pauseTimer_; // Timer4, 2000 ms
    std::optional<DemoRecorder> recorder_;
    std::optional<DemoPlayer> player_;
    bool shown_ = false;
};

} // namespace morvi
