#pragma once
// The about box "О программе": the program's title and version, a credit line,
// contact lines and two links (e-mail and web page) that open with the desktop's
// mail program and browser. It is modeless; a click on the title or the credit
// line hides it, and so does every activation of the main window.
#include <QWidget>

class QLabel;

namespace morvi {

// The about box's configured texts.
struct AboutTexts {
    QString credit = QStringLiteral("Конструктор печатей");
    QString contact1 = QStringLiteral("Вопросы и предложения");
    QString contact2 = QStringLiteral("присылайте по почте");
    QString contact3 = QStringLiteral("или оставляйте на странице программы");
    QString email = QStringLiteral("morvi@example.org");
    QString web = QStringLiteral("https://example.org/morvi");
};

class AboutBox : public QWidget {
    Q_OBJECT
  public:
    // version: the caption of the version label ("0.84").
    AboutBox(const QString& version, QWidget* mainWindow, const AboutTexts& texts = {});

    QString title() const;

  signals:
    // A link was clicked; the address is "mailto:..." or the web address.
    void linkOpened(const QString& address);

  protected:
    void showEvent(QShowEvent* event) override; // FormShow

  private:
    QWidget* mainWindow_;
    QLabel* title_;
};

} // namespace morvi
