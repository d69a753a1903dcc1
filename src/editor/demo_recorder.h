#pragma once
// Records a demonstration: at each tick the cursor position when it has moved,
// a click made with Esc (carried out and recorded), a pause asked for with F1;
// F2 ends the recording. Characters typed into the three editors are recorded
// the moment they are typed. Every record goes to the file at once.
#include "editor/demo_step.h"
#include "platform/demo_input.h"

#include <QFile>
#include <QPoint>
#include <QString>

namespace morvi {

class DemoRecorder {
  public:
    explicit DemoRecorder(DemoInput& input) : input_(input) {}

    // Creates the file, emptying it if it exists, and starts recording; false
    // with *error set when the file cannot be created.
    bool start(const QString& path, QString* error);
    // One tick: Over after F2, Failed (with *error) when a record cannot be
    // written; either way the file is closed and nothing more is recorded.
    DemoStep tick(QString* error);
    // A key press whose text is `text` reaches `editor`, before the editor takes
    // it: each character from code 10 up is recorded (Backspace, Tab and the
    // control characters below them are not; Enter is).
    DemoStep typed(DemoEditor editor, const QString& text, QString* error);

    bool recording() const { return demoRecording_; }

  private:
    bool write(const QByteArray& record, QString* error);
    void stop();

    DemoInput& input_;
    QString path_; // as the messages name it
    QFile file_;
    bool demoRecording_ = false;
    QPoint demoCursor_;
    QPoint demoPrevCursor_;
};

} // namespace morvi
