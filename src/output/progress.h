#pragma once
// Progress of a long step in the status bar: a prefix, then the whole
// percentage of work units done and "%". The text is handed over only when the
// percentage changes, and counting a unit is one increment and one comparison,
// so an effect that counts millions of pixels spends no measurable time on it.
#include "platform/progress_text.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace morvi {

class Progress {
  public:
    // Shows a status-bar text; the empty text clears it. Without one, nothing
    // is shown.
    using Show = std::function<void(const QString&)>;

    explicit Progress(Show show = {}) : show_(std::move(show)) {}

    // Starts a step of `total` units. The first counted unit shows its
    // percentage (0% for a large step), as every later change does.
    void start(const QString& prefix, int64_t total) {
        prefix_ = prefix;
        total_ = total;
        done_ = 0;
        text_.reset();
        next_ = show_ && total > 0 ? 1 : INT64_MAX;
    }

    // Counts one unit; the text shows done * 100 div total.
    void step() {
        if (++done_ >= next_) advance();
    }

    // Counts units up to `done` at once; every percentage passed on the way
    // is shown in turn, as counting them one by one would.
    void advanceTo(int64_t done) {
        while (done >= next_) {
            done_ = next_;
            advance();
        }
        done_ = done;
    }

    // Clears the status bar.
    void clear() {
        text_.reset();
        if (show_) show_(QString());
    }

    int64_t done() const { return done_; }

  private:
    void advance() {
        if (const auto text = text_.changed(prefix_, done_, total_)) show_(*text);
        // The first count at which the percentage grows again.
        const int64_t percent = wholePercent(done_, total_);
        next_ = percent >= 100 ? INT64_MAX : unitsForPercent(percent + 1, total_);
    }

    Show show_;
    QString prefix_;
    int64_t total_ = 0;
    int64_t done_ = 0;
    int64_t next_ = INT64_MAX;
    ProgressText text_;
};

} // namespace morvi
