#include "editor/text_font_dialog.h"

#include "model/seal_state.h"
#include "platform/rtf_limits.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace morvi {

namespace {

bool isBold(const QFont& font) {
    return font.weight() >= QFont::DemiBold;
}

// The style of `family` with the weight class and slant asked for: `preferred`
// when it is one, else the one nearest to the plain or the bold weight and, of
// those, the shortest name ("Book" before "Condensed"). Empty when the family
// has none.
QString matchingStyle(const QString& family, const QString& preferred, bool bold, bool italic) {
    QString best;
    int bestDistance = 0;
    const int wanted = bold ? QFont::Bold : QFont::Normal;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont font = QFontDatabase::font(family, style, 12);
        if (isBold(font) != bold || font.italic() != italic) continue;
        if (style == preferred) return style;
        const int distance = std::abs(QFontDatabase::weight(family, style) - wanted);
        if (best.isEmpty() || distance < bestDistance ||
            (distance == bestDistance && style.size() < best.size())) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

// The font the chooser opens on: the installed face and style the text is
// drawn in, under the name the chooser lists it by.
QFont shownFont(const CharFormat& format) {
    QFont text(format.faceName);
    text.setBold(format.bold);
    text.setItalic(format.italic);
    const QFontInfo drawn(text);
    const QString style =
        matchingStyle(drawn.family(), drawn.styleName(), format.bold, format.italic);
    QFont font(drawn.family());
    font.setStyleName(style.isEmpty() ? drawn.styleName() : style);
    font.setBold(format.bold);
    font.setItalic(format.italic);
    font.setPointSize(std::clamp(format.sizePt, 1, kRtfMaxSizePt));
    font.setUnderline(format.underline);
    font.setStrikeOut(format.strikeOut);
    return font;
}

} // namespace

TextFontDialog::TextFontDialog(const CharFormat& initial, QWidget* parent)
    : QDialog(parent), initial_(initial), colour_(initial.colour) {
    setWindowTitle(QStringLiteral("Шрифт"));

    // Qt's chooser, shown as a part of this dialog.
    fonts_ = new QFontDialog(shownFont(initial), this);
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts_->setWindowFlags(Qt::Widget);
    // Esc in the chooser ends the chooser, a dialog of its own: it ends this one.
    connect(fonts_, &QDialog::rejected, this, &QDialog::reject);
    connect(fonts_, &QDialog::accepted, this, &QDialog::accept);
    opened_ = fonts_->currentFont();
    shownFamily_ = opened_.family();
    // A face without the text's style opens on another; the next face chosen
    // still gets the text's weight and slant where it has them.
    shownBold_ = initial.bold;
    shownItalic_ = initial.italic;
    connect(fonts_, &QFontDialog::currentFontChanged, this, &TextFontDialog::keepStyleOnNewFace);

    colourButton_ = new QPushButton(this);
    connect(colourButton_, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(QColor::fromRgb(toQRgb(colour_)), this);
        if (!chosen.isValid()) return;
        colour_ = fromQRgb(chosen.rgb());
        showColour();
    });
    showColour();

    // "Other" keeps the charset the text had.
    charsets_ = new QComboBox(this);
    for (const char* name : charsetName) charsets_->addItem(QString::fromUtf8(name));
    openedCharsetItem_ = kCharsetCount - 1;
    for (int i = 0; i < kCharsetCount - 1; ++i)
        if (charsetCode[static_cast<size_t>(i)] == initial.charset) {
            openedCharsetItem_ = i;
            break;
        }
    charsets_->setCurrentIndex(openedCharsetItem_);

    auto* extras = new QFormLayout;
    extras->addRow(QStringLiteral("Цвет:"), colourButton_);
    extras->addRow(QStringLiteral("Набор символов:"), charsets_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fonts_);
    layout->addLayout(extras);
    layout->addWidget(buttons);
}

void TextFontDialog::keepStyleOnNewFace(const QFont& font) {
    if (restyling_) return;
    if (font.family() != shownFamily_) {
        shownFamily_ = font.family();
        const QString style = matchingStyle(font.family(), QString(), shownBold_, shownItalic_);
        if (!style.isEmpty() && (isBold(font) != shownBold_ || font.italic() != shownItalic_)) {
            QFont restyled = font;
            restyled.setStyleName(style);
            restyled.setBold(shownBold_);
            restyled.setItalic(shownItalic_);
            restyling_ = true;
            fonts_->setCurrentFont(restyled);
            restyling_ = false;
        }
    }
    const QFont now = fonts_->currentFont();
    shownBold_ = isBold(now);
    shownItalic_ = now.italic();
}

void TextFontDialog::showColour() {
    const QColor colour = QColor::fromRgb(toQRgb(colour_));
    const QColor caption = QColor::fromRgb(toQRgb(complementColour(colour_)));
    colourButton_->setText(QStringLiteral("Выбрать"));
    colourButton_->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2").arg(colour.name(), caption.name()));
}

CharFormat TextFontDialog::format() const {
    const QFont now = fonts_->currentFont();
    CharFormat f = initial_;
    if (now.family() != opened_.family()) f.faceName = now.family();
    if (isBold(now) != isBold(opened_)) f.bold = isBold(now);
    if (now.italic() != opened_.italic()) f.italic = now.italic();
    if (now.underline() != opened_.underline()) f.underline = now.underline();
    if (now.strikeOut() != opened_.strikeOut()) f.strikeOut = now.strikeOut();
    if (now.pointSize() > 0 && now.pointSize() != opened_.pointSize())
        f.sizePt = std::clamp(now.pointSize(), 1, kRtfMaxSizePt);
    f.colour = colour_;
    const int item = charsets_->currentIndex();
    if (item >= 0 && item != openedCharsetItem_) {
        const int code = charsetCode[static_cast<size_t>(item)];
        if (code >= 0) f.charset = static_cast<uint8_t>(code);
    }
    return f;
}

std::optional<CharFormat> TextFontDialog::chosenFormat() const {
    if (result() != QDialog::Accepted) return std::nullopt;
    return format();
}

} // namespace morvi
