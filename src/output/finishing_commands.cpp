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
    raster::fillWhite(bitmap_);
    if (host_ != nullptr)
        progress_ = Progress([host](const QString& text) { host->showStatus(text); });
}

void FinishingCommands::clearStatus() {
    progress_.clear();
}

bool FinishingCommands::create(int32_t n) {
    if (const auto error = undo_.clear()) {
        dialogs_.error(*error);
        return false;
    }
    if (!outlineIsSet(state_)) {
        dialogs_.message(QStringLiteral("Установите форму!"));
        return false;
    }
    lastRender_ = renderFinalSeal(state_, host_, n, bitmap_);
    if (lastRender_.inscribedRadius) state_.inscribedRadius = *lastRender_.inscribedRadius;
    if (lastRender_.sealCreated) sealCreated_ = true;
    return true;
}

bool FinishingCommands::checkm() {
    if (sealCreated_) return false;
    dialogs_.message(QStringLiteral("Создайте печать!"));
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

bool FinishingCommands::rotate(int32_t angleDeg, bool smear) {
    if (angleDeg == 0) return false;
    if (checkm() || !saveundo()) return false;
    rotateSeal(bitmap_, angleDeg, smear, random_, progress_);
    clearStatus();
    return true;
}

bool FinishingCommands::negative() {
    if (checkm() || !saveundo()) return false;
    negativeSeal(bitmap_, progress_);
    clearStatus();
    return true;
}

bool FinishingCommands::mirror() {
    if (checkm() || !saveundo()) return false;
    mirrorSeal(bitmap_, progress_);
    clearStatus();
    return true;
}

int32_t FinishingCommands::lineCount() const {
    return std::clamp(state_.controls.correctionLines, 1, 10000);
}

int32_t FinishingCommands::smearLength() const {
    return std::clamp(state_.controls.smearTolerance, 1, 20);
}

void FinishingCommands::correctionPass(int32_t tx, int32_t ty, bool blur) {
    const CorrectionLines lines{blur, smearLength()};
    correctionToward(bitmap_, tx, ty, lineCount(), lines, state_.inkColour, random_, progress_);
    clearStatus();
}

bool FinishingCommands::correction(int32_t tx, int32_t ty, bool blur) {
    if (checkm() || !saveundo()) return false;
    correctionPass(tx, ty, blur);
    return true;
}

bool FinishingCommands::autoCorrection() {
    if (checkm()) return false;
    const AutoCorrectionTargets targets =
        autoCorrectionTargets(bitmap_.width(), bitmap_.height(), random_);
    if (!saveundo()) return false;
    correctionPass(targets.blur.x(), targets.blur.y(), true);
    correctionPass(targets.inaccuracy.x(), targets.inaccuracy.y(), false);
    return true;
}

bool FinishingCommands::fill(int32_t x, int32_t y) {
    if (checkm() || !saveundo()) return false;
    floodFill(bitmap_, x, y, state_.inkColour);
    return true;
}

bool FinishingCommands::pathCorrection(std::span<const QPoint> path) {
    if (path.empty()) return false;
    if (checkm() || !saveundo()) return false;
    const CorrectionLines lines{state_.correctionBlur, smearLength()};
    correctionAlongPath(bitmap_, path, lineCount(), lines, state_.inkColour, random_, progress_);
    return true;
}

void FinishingCommands::setBitmap(const QImage& bitmap) {
    bitmap_ = bitmap.convertToFormat(raster::kFinalBitmapFormat);
    sealCreated_ = true;
}

} // namespace morvi
