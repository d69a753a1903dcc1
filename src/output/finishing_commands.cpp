/*
 * Keeps the final seal bitmap and runs the commands that change it. Creating a seal empties the
 * undo store and renders the state into the bitmap. Each effect then goes through applyEffect,
 * which refuses while no seal exists, pushes a snapshot and changes the bitmap in place; undo pops
 * the latest snapshot back. Errors from the undo store are shown through the dialogs and make the
 * command return false.
 */
#include "output/finishing_commands.h"

#include "output/corrections.h"
#include "output/effects.h"
#include "output/final_seal.h"
#include "platform/raster.h"
#include "render/outline_set.h"

#include <algorithm>

namespace morvi {

FinishingCommands::FinishingCommands(SealState& state, Dialogs& dialogs, RandomGenerator& random,
                                     const QString& undoFolder, RenderHost* host)
    : state_(state), dialogs_(dialogs), random_(random), host_(host), undo_(undoFolder),
      bitmap_(kDefaultFinalSide, kDefaultFinalSide, raster::kFinalBitmapFormat) {
    // A QImage made from a size has uninitialised pixels, so it needs filling before use.
    raster::fillWhite(bitmap_);
    // The callback keeps the bare host pointer, so host must outlive these commands.
    if (host_ != nullptr)
        progress_ = Progress([host](const QString& text) { host->showStatus(text); });
}

bool FinishingCommands::create(int32_t n) {
    // Emptied ahead of the outline check: a create refused for a missing outline has already
    // dropped the snapshots.
    if (const auto error = undo_.clear()) {
        dialogs_.error(*error);
        return false;
    }
    if (!outlineIsSet(state_)) {
        dialogs_.message(kSetOutlineFirst);
        return false;
    }
    const RenderResult rendered = renderFinalSeal(state_, host_, n, bitmap_);
    // Without a radius in the result, the state keeps its earlier one.
    if (rendered.inscribedRadius) state_.inscribedRadius = *rendered.inscribedRadius;
    if (rendered.sealCreated) sealCreated_ = true;
    return true;
}

bool FinishingCommands::noFinalSeal() {
    if (sealCreated_) return false;
    dialogs_.message(kCreateSealFirst);
    return true;
}

bool FinishingCommands::saveundo() {
    if (const auto error = undo_.push(bitmap_)) {
        dialogs_.error(*error);
        return false;
    }
    return true;
}

bool FinishingCommands::undo() {
    if (undo_.count() == 0) return false;
    if (const auto error = undo_.pop(bitmap_)) {
        dialogs_.error(*error);
        return false;
    }
    return true;
}

template <typename Effect>
bool FinishingCommands::applyEffect(Effect&& effect, StatusAfter status) {
    // The order matters: a refused command pushes no snapshot, and a failed push stops the effect,
    // so no change is made that undo could not take back.
    if (noFinalSeal() || !saveundo()) return false;
    effect(bitmap_, progress_);
    if (status == StatusAfter::Cleared) progress_.clear();
    return true;
}

int32_t FinishingCommands::lineCount() const {
    // A setting of 0 gives 1 line, 25000 gives 10000.
    return std::clamp(state_.controls.correctionLines, 1, 10000);
}

int32_t FinishingCommands::smearLength() const {
    return std::clamp(state_.controls.smearTolerance, 1, 20);
}

void FinishingCommands::correctionPass(QImage& bitmap, Progress& progress, int32_t tx, int32_t ty,
                                       bool blur) {
    correctionToward(bitmap, tx, ty, lineCount(), {blur, smearLength()}, state_.inkColour, random_,
                     progress);
}

bool FinishingCommands::rotate(int32_t angleDeg, bool smear) {
    if (angleDeg == 0) return false; // not even the guard's message
    return applyEffect([&](QImage& b, Progress& p) { rotateSeal(b, angleDeg, smear, random_, p); });
}

bool FinishingCommands::negative() {
    return applyEffect(negativeSeal);
}

bool FinishingCommands::mirror() {
    return applyEffect(mirrorSeal);
}

bool FinishingCommands::correction(int32_t tx, int32_t ty, bool blur) {
    return applyEffect([&](QImage& b, Progress& p) { correctionPass(b, p, tx, ty, blur); });
}

bool FinishingCommands::autoCorrection() {
    // Checked here as well as in applyEffect, so a refusal uses up no random draws.
    if (noFinalSeal()) return false;
    // The sides are drawn before the snapshot is taken.
    const AutoCorrectionTargets aim =
        autoCorrectionTargets(bitmap_.width(), bitmap_.height(), random_);
    // Both passes share one applyEffect call, hence one snapshot: a single undo reverts them
    // together.
    return applyEffect([&](QImage& b, Progress& p) {
        correctionPass(b, p, aim.blur.x(), aim.blur.y(), true);
        p.clear(); // each pass ends with a cleared status bar
        correctionPass(b, p, aim.inaccuracy.x(), aim.inaccuracy.y(), false);
    });
}

bool FinishingCommands::fill(int32_t x, int32_t y) {
    return applyEffect([&](QImage& b, Progress&) { floodFill(b, x, y, state_.inkColour); },
                       StatusAfter::Kept);
}

bool FinishingCommands::pathCorrection(std::span<const QPoint> path) {
    // Leaves before the snapshot, so an empty path adds no undo step.
    if (path.empty()) return false;
    return applyEffect(
        [&](QImage& b, Progress& p) {
            correctionAlongPath(b, path, lineCount(), {state_.correctionBlur, smearLength()},
                                state_.inkColour, random_, p);
        },
        StatusAfter::Kept);
}

void FinishingCommands::setBitmap(const QImage& bitmap) {
    // The effects walk 16-bit rows, so a picture in another format is converted first.
    bitmap_ = bitmap.convertToFormat(raster::kFinalBitmapFormat);
    sealCreated_ = true;
}

} // namespace morvi
