#pragma once
// The finishing commands on the final seal bitmap, without widgets. Each
// effect is a pure function on the bitmap (effects.h, corrections.h); one
// wrapper runs it as a command: the guard "Создайте печать!", an undo
// snapshot, then the effect with its progress in the status bar. The page
// "Создание и редактирование" calls them and redraws its viewer; tests call
// them directly.
//
// Settings come from the seal state as the page keeps it: the correction mode
// (correctionBlur), the line count and smear length (controls), the ink colour.
// Progress goes to the host's status bar.
#include "model/seal_state.h"
#include "output/dialogs.h"
#include "output/progress.h"
#include "output/undo_stack.h"
#include "platform/random.h"
#include "render/renderer.h"

#include <QImage>
#include <QPoint>
#include <cstdint>
#include <span>

namespace morvi {

class FinishingCommands {
  public:
    // undoFolder: the program's private temporary folder (trailing separator).
    // host may be null: no status texts then.
    FinishingCommands(SealState& state, Dialogs& dialogs, RandomGenerator& random,
                      const QString& undoFolder, RenderHost* host = nullptr);

    const QImage& bitmap() const { return bitmap_; }
    bool sealCreated() const { return sealCreated_; }
    int32_t undoCount() const { return undo_.count(); }

    // "Создать": discards the undo snapshots (stopping at one that cannot be
    // erased, with its error), refuses with "Установите форму!" while the
    // outline is not set, then renders the seal into an n x n bitmap. Returns
    // whether it rendered.
    bool create(int32_t n);

    // checkm, the guard of every finishing command: true (the command refuses)
    // while no final seal has been rendered, after showing "Создайте печать!".
    bool noFinalSeal();

    // saveundo: pushes an undo snapshot of the bitmap. A snapshot that cannot
    // be written is reported and not counted; false then, and the caller must
    // not change the bitmap.
    bool saveundo();

    // "Undo": the last snapshot back. A snapshot that cannot be read is
    // reported and changes nothing. False when nothing changed.
    bool undo();

    // The effects. Each returns whether the bitmap changed (a refusal or a
    // failed snapshot changes nothing).
    bool rotate(int32_t angleDeg, bool smear); // angle 0: nothing at all
    bool negative();
    bool mirror();
    // One of the nine direction buttons: the configured number of correction
    // lines toward (tx, ty) in the mode `blur`.
    bool correction(int32_t tx, int32_t ty, bool blur);
    // "Авто. кор.": blur toward a random side, inaccuracy toward the opposite
    // one, under one snapshot.
    bool autoCorrection();
    // "Заливка" at bitmap pixel (x, y) with the ink colour.
    bool fill(int32_t x, int32_t y);
    // "Коррекция" after a drag: the configured number of lines, each toward a
    // random point of the path. An empty path takes no snapshot and changes
    // nothing. The last progress text stays in the status bar.
    bool pathCorrection(std::span<const QPoint> path);

    // Replaces the bitmap without a snapshot (tests and benchmarks set up a
    // fixture this way); counts as a rendered seal.
    void setBitmap(const QImage& bitmap);

  private:
    // What a command leaves in the status bar: nothing, or its last text.
    enum class StatusAfter { Cleared, Kept };

    // Every command that changes the bitmap: the guard, the undo snapshot,
    // then effect(bitmap, progress). Refused, or without its snapshot, it
    // changes nothing. Returns whether the effect ran.
    template <typename Effect>
    bool applyEffect(Effect&& effect, StatusAfter status = StatusAfter::Cleared);

    // The line count and smear length as their up-downs hold them: a typed
    // value beyond the range counts as the nearer bound.
    int32_t lineCount() const;
    int32_t smearLength() const;
    // The configured number of correction lines toward (tx, ty).
    void correctionPass(QImage& bitmap, Progress& progress, int32_t tx, int32_t ty, bool blur);

    SealState& state_;
    Dialogs& dialogs_;
    RandomGenerator& random_;
    RenderHost* host_;
    UndoStack undo_;
    QImage bitmap_;
    bool sealCreated_ = false;
    Progress progress_;
};

} // namespace morvi
