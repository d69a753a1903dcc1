#include "editor/about_box.h"

#include "editor/window_placement.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace morvi {

namespace {

// A label that reports clicks.
class ClickableLabel : public QLabel {
  public:
    ClickableLabel(const QString& name, const QString& text, std::function<void()> onClick,
                   QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        setObjectName(name);
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        if (onClick_) onClick_();
    }

  private:
    std::function<void()> onClick_;
};

QFont fontOf(const QString& family, int pixels, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

AboutBox::AboutBox(const QString& version, QWidget* mainWindow, const AboutTexts& texts)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("О программе"));

    const auto hideBox = [this] { hide(); };
    const auto open = [this](const QString& address) {
        emit linkOpened(address);
        QDesktopServices::openUrl(QUrl(address)); // failures are not reported
    };

    title_ = new ClickableLabel(QStringLiteral("Label1"), QStringLiteral("Morvi ") + version,
                                hideBox, this);
    title_->setFont(fontOf(QStringLiteral("Times New Roman"), 40, true, true));
    title_->setStyleSheet(QStringLiteral("color: red"));
    title_->setAlignment(Qt::AlignCenter);

    auto* credit = new ClickableLabel(QStringLiteral("Label3"), texts.credit, hideBox, this);
    credit->setFont(fontOf(QStringLiteral("Courier"), 21, true, true));
    credit->setStyleSheet(QStringLiteral("color: blue"));
    credit->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(credit);
    const QString contacts[] = {texts.contact1, texts.contact2, texts.contact3};
    const char* contactNames[] = {"Label2", "Label6", "Label7"};
    for (int i = 0; i < 3; ++i) {
        auto* line = new QLabel(contacts[i], this);
        line->setObjectName(QLatin1String(contactNames[i]));
        line->setFont(fontOf(font().family(), 16, false, false));
        layout->addWidget(line);
    }
    const QString mail = QStringLiteral("mailto:") + texts.email;
    auto* email = new ClickableLabel(
        QStringLiteral("Label4"), QStringLiteral("E-mail: ") + texts.email,
        [open, mail] { open(mail); }, this);
    const QString web = texts.web;
    auto* page = new ClickableLabel(
        QStringLiteral("Label5"), QStringLiteral("Page: ") + web, [open, web] { open(web); }, this);
    for (QLabel* link : {email, page}) {
        link->setFont(fontOf(font().family(), 16, false, false));
        link->setStyleSheet(QStringLiteral("color: navy"));
        link->setAlignment(Qt::AlignCenter);
        link->setCursor(Qt::PointingHandCursor);
        layout->addWidget(link);
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);
    hide();
}

QString AboutBox::title() const {
    return title_->text();
}

void AboutBox::showEvent(QShowEvent* event) {
    if (mainWindow_ != nullptr) {
        const QWidget& main = *mainWindow_;
        placeByFrame(
            *this, [&main](const QSize& frame) { return centredOver(main.frameGeometry(), frame); },
            main);
    }
    QWidget::showEvent(event);
}

} // namespace morvi
