#pragma once
// Plays a demonstration back, one record per tick: moves the real cursor,
// clicks through the system's input, types characters into the editors and
// waits out pauses. The file is outside input: a record cut short ends the
// playback with one error, and cursor positions are brought onto the screen.
#include "editor/demo_step.h"
#include "platform/demo_file.h"
#include "platform/demo_input.h"

#include <QFile>
#include <QPoint>
#include <QString>
#include <optional>

namespace morvi {

class DemoPlayer {
  public:
    explicit DemoPlayer(DemoInput& input) : input_(input) {}

    // Opens the file and starts playing; false with *error when it cannot be
    // opened.
    bool start(const QString& path, QString* error);
    // One tick. While paused it holds the cursor at the last replayed position.
    // Otherwise it replays the next record: Paused for a pause record (the
    // caller ends the pause with endPause), Over once the file's end has been
    // reached or Esc has been released, Failed (with *error) when the file holds
    // no whole record where one should be. Over and Failed close the file.
    DemoStep tick(QString* error);
    void endPause() { demoPaused_ = false; }
    // Esc released on the main window: playback ends after the next record.
    void escapeReleased() { escReleased_ = true; }

    bool playing() const { return demoPlaying_; }
    bool paused() const { return demoPaused_; }
    QPoint cursor() const { return demoCursor_; }

  private:
    void stop();

    DemoInput& input_;
    QFile file_;
    std::optional<DemoFileReader> reader_;
    bool demoPlaying_ = false;
    bool demoPaused_ = false;
    bool escReleased_ = false;
    QPoint demoCursor_;
};

} // namespace morvi
