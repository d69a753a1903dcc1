#pragma once
// Records a demonstration: at each tick the cursor position when it has moved,
// a click made with Esc (carried out and recorded), a pause asked for with F1;
// F2 ends the recording. Characters typed into the three editors are recorded
// the moment they are typed. Every record goes to the file at once.
//
// A write that fails (a full disk, the file-size limit, a pipe whose reader has
// gone) ends the recording; a regular file then keeps every whole record
// written before it, without the one cut short.
#include "editor/demo_step.h"
#include "platform/demo_input.h"

#include <QPoint>
#include <QString>

namespace morvi {

class DemoRecorder {
  public:
    explicit DemoRecorder(DemoInput& input) : input_(input) {}
    ~DemoRecorder() { stop(); }
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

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
    int fd_ = -1;  // the file, open while recording
    bool regularFile_ = false;
    qint64 recorded_ = 0; // the bytes of the whole records written
    bool demoRecording_ = false;
    QPoint demoCursor_;
    QPoint demoPrevCursor_;
};

} // namespace morvi
