/*
 * Replays a demonstration file through DemoInput, one record per tick. A successful start opens
 * the file and puts a reader on it; tick carries out records until the data ends, Esc was released
 * or reading fails, and then stop closes both.
 */
#include "editor/demo_player.h"

namespace morvi {

bool DemoPlayer::start(const QString& path, QString* error) {
    if (!openDemoFile(file_, path, error)) return false;
    reader_.emplace(file_, path);
    demoPlaying_ = true;
    return true;
}

DemoStep DemoPlayer::tick(QString* error) {
    if (!demoPlaying_) return DemoStep::Over;
    if (demoPaused_) {
        input_.setCursorPosition(demoCursor_);
        return DemoStep::Going;
    }
    const std::optional<DemoRecord> record = reader_->next();
    if (!record) {
        // The message is copied out before stop destroys the reader that holds it.
        if (error) *error = reader_->error();
        stop();
        return DemoStep::Failed;
    }
    DemoStep step = DemoStep::Going;
    switch (record->code) {
    case uint8_t(DemoCode::CursorMoved):
        demoCursor_ = keepOnScreen(record->position, input_.screenArea());
        input_.setCursorPosition(demoCursor_);
        break;
    case uint8_t(DemoCode::Click):
        input_.clickLeft();
        break;
    case uint8_t(DemoCode::UpperRingChar):
    case uint8_t(DemoCode::LowerRingChar):
    case uint8_t(DemoCode::CentreChar):
        input_.deliverCharacter(DemoEditor(record->code), record->character);
        break;
    case uint8_t(DemoCode::Pause):
        demoPaused_ = true;
        step = DemoStep::Paused;
        break;
    default:
        break; // unknown codes are records of one byte that do nothing
    }
    // Checked after the record has been carried out, so a pause record at the very end of the file
    // returns Over, not Paused.
    if (reader_->atEnd() || escReleased_) {
        stop();
        return DemoStep::Over;
    }
    return step;
}

void DemoPlayer::stop() {
    demoPlaying_ = false;
    // The reader goes first because it works on file_.
    reader_.reset();
    file_.close();
}

} // namespace morvi
