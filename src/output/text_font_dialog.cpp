/*
 * Edits a character format through an embedded font chooser, a colour button and a charset list.
 * The constructor fills all three from the given format. Later colour picks are stored in colour_,
 * while the font and charset stay in their widgets until format() reads them and lays them over a
 * copy of the initial format.
 */
#include "output/text_font_dialog.h"

#include "model/seal_state.h"
#include "platform/rtf_limits.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace morvi {

TextFontDialog::TextFontDialog(const CharFormat& initial, QWidget* parent)
    : QDialog(parent), initial_(initial), colour_(initial.colour) {
    setWindowTitle(QStringLiteral("Шрифт"));
    QFont font(initial.faceName);
    // QFont refuses a point size of zero or less, so such a size starts at 1.
    font.setPointSize(std::max(1, initial.sizePt));
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeOut);

    // Qt's chooser, shown as a part of this dialog.
    fonts_ = new QFontDialog(font, this);
    // The chooser's own buttons are dropped because this dialog's button box does the accepting,
    // and a native chooser could not be embedded.
    fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QDialog is a window of its own even with a parent; this flag makes it an ordinary child
    // that the layout can place.
    fonts_->setWindowFlags(Qt::Widget);

    colourButton_ = new QPushButton(this);
    connect(colourButton_, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(QColor::fromRgb(toQRgb(colour_)), this);
        // Cancelling the colour dialog gives an invalid colour, and colour_ stays as it was.
        if (!chosen.isValid()) return;
        colour_ = fromQRgb(chosen.rgb());
        showColour();
    });
    showColour();

    // "Other" keeps the charset the text had.
    charsets_ = new QComboBox(this);
    for (const char* name : charsetName) charsets_->addItem(QString::fromUtf8(name));
    // The loop leaves out the last entry, so a charset it does not find selects that one.
    int item = kCharsetCount - 1;
    for (int i = 0; i < kCharsetCount - 1; ++i)
        if (charsetCode[static_cast<size_t>(i)] == initial.charset) {
            item = i;
            break;
        }
    charsets_->setCurrentIndex(item);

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

void TextFontDialog::showColour() {
    const QColor colour = QColor::fromRgb(toQRgb(colour_));
    // The caption takes the complement colour to stand out from the background.
    const QColor caption = QColor::fromRgb(toQRgb(complementColour(colour_)));
    colourButton_->setText(QStringLiteral("Выбрать"));
    colourButton_->setStyleSheet(
        QStringLiteral("background-color: %1; color: %2").arg(colour.name(), caption.name()));
}

CharFormat TextFontDialog::format() const {
    const QFont font = fonts_->currentFont();
    CharFormat f = initial_;
    f.faceName = font.family();
    // pointSize() is -1 for a font sized in pixels; the initial size is kept then.
    if (font.pointSize() > 0) f.sizePt = std::clamp(font.pointSize(), 1, kRtfMaxSizePt);
    f.bold = font.weight() >= QFont::DemiBold;
    f.italic = font.italic();
    f.underline = font.underline();
    f.strikeOut = font.strikeOut();
    f.colour = colour_;
    const int item = charsets_->currentIndex();
    const int code = item >= 0 ? charsetCode[static_cast<size_t>(item)] : -1;
    // With nothing selected or a negative table code, the initial charset stays.
    if (code >= 0) f.charset = static_cast<uint8_t>(code);
    return f;
}

} // namespace morvi
