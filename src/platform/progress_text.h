#pragma once
// The status-bar text of long work: the step's own text, then the whole
// percentage of its units done and "%". The final rendering and the finishing
// effects report this way; a text is built and handed to the status bar only
// when it differs from the one shown last.
#include <QString>
#include <cstdint>
#include <optional>

namespace morvi {

// done * 100 div total, in 64 bits. total must be positive.
constexpr int64_t wholePercent(int64_t done, int64_t total) {
    return done * 100 / total;
}

// The fewest units done at which wholePercent reaches `percent` (0 .. 100).
constexpr int64_t unitsForPercent(int64_t percent, int64_t total) {
    return (percent * total + 99) / 100;
}

// The progress text shown last, to tell whether the next one differs.
class ProgressText {
  public:
    // prefix + wholePercent(done, total) + "%", or none when that is the
    // text returned last. total must be positive.
    std::optional<QString> changed(const QString& prefix, int64_t done, int64_t total);

    // Forgets the text returned last (the status bar was cleared or is about
    // to show another step): the next one is returned whatever it says.
    void reset() {
        text_.clear();
        percent_ = -1;
    }

  private:
    QString text_;
    int64_t percent_ = -1; // the percentage in text_, -1 for none
};

} // namespace morvi
